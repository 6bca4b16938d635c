#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

struct _xmlNode;
struct _xmlDoc;

namespace tidewatch {

// The XML document the feeds are read through: a DOM loaded from a file,
// with only the walking operations the program uses. No network, no external
// entities, no DTD loading. Whitespace-only text nodes are dropped on load.
// Names and texts are UTF-8.

class EXMLDocError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TXMLNode {
 public:
  TXMLNode() = default;
  explicit TXMLNode(_xmlNode* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  std::string NodeName() const;
  bool IsElement() const;
  // A comment or a processing instruction: markup that carries no content.
  bool IsCommentOrInstruction() const;

  TXMLNode FirstChild() const;
  TXMLNode NextSibling() const;
  // The first child element named `name` (exact case), or a null node.
  TXMLNode FindChild(const std::string& name) const;
  // The same, but a missing child is created empty in memory.
  TXMLNode Child(const std::string& name) const;
  // The text of a text-only element, entity and character references
  // resolved; "" for an element without children. Throws EXMLDocError when
  // the element holds child elements.
  std::string Text() const;

 private:
  _xmlNode* node_ = nullptr;
};

class TXMLDocument {
 public:
  TXMLDocument();
  ~TXMLDocument();
  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  // Loads and parses a whole file. Throws EXMLDocError with the parser's
  // first message and its line when the file is not well formed, or when it
  // cannot be read. A file holding the bytes of the document already loaded,
  // unchanged in memory since, keeps that document.
  void LoadFromFile(const std::string& path);
  TXMLNode DocumentElement() const;

 private:
  _xmlDoc* doc_ = nullptr;
  std::size_t parsedSize_ = 0;
  std::size_t parsedDigest_ = 0;
};

}  // namespace tidewatch
