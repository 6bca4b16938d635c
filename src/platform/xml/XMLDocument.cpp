#include "platform/xml/XMLDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <strings.h>

#include <regex>

#include "platform/files/Files.h"

namespace {

bool IsBlank(const xmlChar* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

void DropBlankText(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child != nullptr;) {
    xmlNodePtr next = child->next;
    if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      DropBlankText(child);
    }
    child = next;
  }
}

// Portals declare GB2312 and send GBK-only characters; GB18030 reads both.
const char* EncodingOverride(const std::string& bytes) {
  static const std::regex declaration(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])",
                                      std::regex::icase);
  std::smatch match;
  std::string head = bytes.substr(0, 200);
  if (std::regex_search(head, match, declaration)) {
    std::string name = match[1].str();
    if (::strcasecmp(name.c_str(), "gb2312") == 0 || ::strcasecmp(name.c_str(), "gbk") == 0) {
      return "GB18030";
    }
  }
  return nullptr;
}

struct FirstError {
  std::string message;
  int line = 0;
  bool set = false;
};

void KeepFirstError(void* context, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(context);
  if (first->set || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->set = true;
  first->message = error->message != nullptr ? error->message : "unknown error";
  while (!first->message.empty() &&
         (first->message.back() == '\n' || first->message.back() == ' ')) {
    first->message.pop_back();
  }
  first->line = error->line;
}

}  // namespace

std::string TXMLNode::NodeName() const {
  return node_ != nullptr && node_->name != nullptr ? reinterpret_cast<const char*>(node_->name)
                                                    : std::string();
}

bool TXMLNode::IsElement() const {
  return node_ != nullptr && node_->type == XML_ELEMENT_NODE;
}

TXMLNode TXMLNode::FirstChild() const {
  return TXMLNode(node_ != nullptr ? node_->children : nullptr);
}

TXMLNode TXMLNode::NextSibling() const {
  return TXMLNode(node_ != nullptr ? node_->next : nullptr);
}

TXMLNode TXMLNode::FindChild(const std::string& name) const {
  if (node_ == nullptr) return {};
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(child->name)) {
      return TXMLNode(child);
    }
  }
  return {};
}

TXMLNode TXMLNode::Child(const std::string& name) const {
  TXMLNode found = FindChild(name);
  if (found || node_ == nullptr) return found;
  return TXMLNode(
      xmlNewChild(node_, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr));
}

std::string TXMLNode::Text() const {
  if (node_ == nullptr) return {};
  std::string text;
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next) {
    switch (child->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
      case XML_ENTITY_REF_NODE: {
        xmlChar* content = xmlNodeGetContent(child);
        if (content != nullptr) text += reinterpret_cast<const char*>(content);
        xmlFree(content);
        break;
      }
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
        break;
      default:
        throw EXMLDocError("Element \"" + NodeName() + "\" does not contain a single text node");
    }
  }
  return text;
}

TXMLDocument::TXMLDocument() = default;

TXMLDocument::~TXMLDocument() {
  if (doc_ != nullptr) xmlFreeDoc(doc_);
}

void TXMLDocument::LoadFromFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const EFileError& error) {
    throw EXMLDocError(error.what());
  }
  if (doc_ != nullptr) {
    xmlFreeDoc(doc_);
    doc_ = nullptr;
  }
  FirstError first;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) throw EXMLDocError("Out of memory");
  xmlSetStructuredErrorFunc(&first, KeepFirstError);
  xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    EncodingOverride(bytes), XML_PARSE_NONET);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  bool wellFormed = context->wellFormed != 0;
  xmlFreeParserCtxt(context);
  if (doc == nullptr || !wellFormed || xmlDocGetRootElement(doc) == nullptr) {
    if (doc != nullptr) xmlFreeDoc(doc);
    std::string message = first.set ? first.message : "The document has no root element";
    if (first.set) message += " (line " + std::to_string(first.line) + ")";
    throw EXMLDocError(message);
  }
  DropBlankText(reinterpret_cast<xmlNodePtr>(doc));
  doc_ = doc;
}

TXMLNode TXMLDocument::DocumentElement() const {
  return TXMLNode(doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr);
}
