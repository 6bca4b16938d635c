#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Windows.h"

namespace tidewatch {

// Simple MAPI: hand a prepared mail to the user's own mail program. On this
// desktop the composer is reached through `xdg-email`; tests put a fake in
// its place.

using ULONG = std::uint32_t;
using LHANDLE = std::uintptr_t;

constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_USER_ABORT = 1;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
constexpr ULONG MAPI_E_UNKNOWN_RECIPIENT = 14;
constexpr ULONG MAPI_E_INVALID_SESSION = 19;

constexpr ULONG MAPI_LOGON_UI = 0x1;
constexpr ULONG MAPI_ALLOW_OTHERS = 0x8;
constexpr ULONG MAPI_USE_DEFAULT = 0x40;
constexpr ULONG MAPI_DIALOG = 0x8;

constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_CC = 2;
constexpr ULONG MAPI_BCC = 3;

struct MapiRecipDesc {
  ULONG ulRecipClass = 0;
  std::string lpszName;
  std::string lpszAddress;
};

struct MapiFileDesc {
  ULONG flFlags = 0;
  // -1: not placed in the text.
  std::int32_t nPosition = -1;
  std::string lpszPathName;
  std::string lpszFileName;
};

struct MapiMessage {
  std::string lpszSubject;
  std::string lpszNoteText;
  std::vector<MapiRecipDesc> lpRecips;
  std::vector<MapiFileDesc> lpFiles;
};

// Each call answers MAPI_USER_ABORT without doing anything when Simple MAPI
// is not available; availability is judged once per run.
ULONG MAPILogon(win::HWND uiParam, const std::string& profileName, const std::string& password,
                ULONG flags, LHANDLE& session);
// A resolved recipient is the caller's to free with MAPIFreeBuffer.
ULONG MAPIResolveName(LHANDLE session, win::HWND uiParam, const std::string& name, ULONG flags,
                      MapiRecipDesc*& recip);
ULONG MAPISendMail(LHANDLE session, win::HWND uiParam, const MapiMessage& message, ULONG flags);
ULONG MAPIFreeBuffer(MapiRecipDesc* buffer);

// What stands behind the calls above.
class TSimpleMAPI {
 public:
  virtual ~TSimpleMAPI() = default;
  virtual bool Available() = 0;
  virtual ULONG Logon(const std::string& profileName, const std::string& password, ULONG flags,
                      LHANDLE& session) = 0;
  virtual ULONG ResolveName(LHANDLE session, const std::string& name, ULONG flags,
                            MapiRecipDesc& recip) = 0;
  virtual ULONG SendMail(LHANDLE session, const MapiMessage& message, ULONG flags) = 0;
};

// The composer through `xdg-email`, found on PATH.
std::unique_ptr<TSimpleMAPI> MakeDesktopMAPI();
// Tests put a fake in place; an empty pointer restores the desktop's. The
// availability is judged anew after each change.
void SetSimpleMAPI(std::unique_ptr<TSimpleMAPI> mapi);
// The exit status of `xdg-email` as a MAPI result.
ULONG MapiResultOfExitStatus(int status);

}  // namespace tidewatch
