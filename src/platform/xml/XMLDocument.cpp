/*
 * Loads an XML file into a libxml2 tree and gives access through two thin wrappers: TXMLDocument
 * owns the tree, and TXMLNode is a non-owning pointer into it that turns every step from a null
 * node into an empty result. LoadFromFile reads the bytes and keeps the current tree when the same
 * bytes come in again and nothing was added through Child. Otherwise it parses with a TParseState
 * hung on the parser context. The context's error and entity callbacks record the first error and
 * a running count of entity text in that state, and either one fails the load. After a good parse,
 * whitespace-only text nodes are removed before the tree is kept.
 */
#include "platform/xml/XMLDocument.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <strings.h>

#include <functional>
#include <mutex>
#include <regex>
#include <string_view>
#include <unordered_map>

#include "platform/files/Files.h"

namespace tidewatch {

namespace {

// Marks a document changed in memory since it was parsed.
char changedMark;

// Null and empty text both count as blank; only space, tab, carriage return and line feed are
// whitespace here, so a non-breaking space keeps its node.
bool IsBlank(const xmlChar* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// Walks depth first, descending only into elements, and frees each text node that IsBlank accepts;
// a lone space between two inline elements is removed as well.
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
  // Only the first 200 bytes are searched, and the declaration must open the document after
  // optional whitespace; any other declared name, or none, returns null so the parser keeps the
  // declared or detected encoding.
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

// Text that entity references may produce in one document. Real feeds use
// next to none; a few repeated large entities would otherwise grow a small
// download into gigabytes.
constexpr std::size_t kEntityExpansionLimit = 1 << 20;
// Depth 0 is the entity referenced from the document, so the seventeenth nested level already
// counts as unbounded.
constexpr int kEntityNestingLimit = 16;

// What one parse keeps beside the parser; reached through the context, so
// parses on several threads never share it.
struct TParseState {
  std::string message;
  int line = 0;
  bool failed = false;
  // Sum of expanded sizes over all references so far; pinned at SIZE_MAX once any one size is
  // unbounded.
  std::size_t expanded = 0;
  // Expanded size per entity, so an entity reached again is not rescanned.
  std::unordered_map<const xmlEntity*, std::size_t> sizes;
};

void KeepFirstError(void* context, xmlErrorPtr error) {
  auto* state = static_cast<TParseState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
  // Warnings are ignored; only the first error or fatal error is kept, and later ones never
  // replace it.
  if (state->failed || error == nullptr || error->level < XML_ERR_ERROR) return;
  state->failed = true;
  state->message = error->message != nullptr ? error->message : "unknown error";
  // Trimming the trailing line feed keeps the " (line N)" suffix that LoadFromFile adds on the
  // same line.
  while (!state->message.empty() &&
         (state->message.back() == '\n' || state->message.back() == ' ')) {
    state->message.pop_back();
  }
  state->line = error->line;
}

// The length of an entity's text with the references inside it replaced,
// or SIZE_MAX beyond the nesting limit.
std::size_t ExpandedSize(xmlParserCtxtPtr context, const xmlEntity* entity, int depth,
                         TParseState& state) {
  // Over-deep results return before the memo write, so only complete sizes are stored.
  if (depth > kEntityNestingLimit) return SIZE_MAX;
  auto known = state.sizes.find(entity);
  if (known != state.sizes.end()) return known->second;
  std::string content =
      entity->content != nullptr ? reinterpret_cast<const char*>(entity->content) : "";
  std::size_t size = 0;
  for (std::size_t i = 0; i < content.size();) {
    std::size_t semicolon = content.find(';', i);
    // Plain bytes, character references and an ampersand with no later semicolon each count one
    // per source byte.
    if (content[i] != '&' || i + 1 >= content.size() || content[i + 1] == '#' ||
        semicolon == std::string::npos) {
      ++size;
      ++i;
      continue;
    }
    std::string name = content.substr(i + 1, semicolon - i - 1);
    const xmlEntity* inner =
        xmlGetDocEntity(context->myDoc, reinterpret_cast<const xmlChar*>(name.c_str()));
    // A reference to anything but an internal general entity counts at its literal length, e.g.
    // "&ext;" counts 5. With a = "xx", b = "&a;&a;&a;" sizes to 6.
    std::size_t innerSize = inner != nullptr && inner->etype == XML_INTERNAL_GENERAL_ENTITY
                                ? ExpandedSize(context, inner, depth + 1, state)
                                : semicolon + 1 - i;
    if (innerSize == SIZE_MAX) return SIZE_MAX;
    size += innerSize;
    i = semicolon + 1;
  }
  state.sizes[entity] = size;
  return size;
}

// Every reference to a declared entity, in content or in an attribute,
// passes here; the parse stops once the references would produce more text
// than the limit allows.
xmlEntityPtr GetBoundedEntity(void* userData, const xmlChar* name) {
  auto context = static_cast<xmlParserCtxtPtr>(userData);
  xmlEntityPtr entity = xmlSAX2GetEntity(userData, name);
  // Anything but an internal general entity goes back unchanged and uncounted.
  if (entity == nullptr || entity->etype != XML_INTERNAL_GENERAL_ENTITY) return entity;
  auto& state = *static_cast<TParseState*>(context->_private);
  std::size_t size = ExpandedSize(context, entity, 0, state);
  // Each reference adds its entity's full size again: an entity of 20,000 bytes referenced 53
  // times reaches 1,060,000, past 1,048,576, so the 53rd reference stops the parse.
  state.expanded = size == SIZE_MAX ? SIZE_MAX : state.expanded + size;
  if (state.expanded > kEntityExpansionLimit && !state.failed) {
    state.failed = true;
    state.message = "Entity references expand beyond the limit of " +
                    std::to_string(kEntityExpansionLimit) + " bytes";
    state.line = context->input != nullptr ? context->input->line : 0;
    xmlStopParser(context);
    return nullptr;
  }
  // Once any error is recorded, later lookups return null as well.
  return state.failed ? nullptr : entity;
}

}  // namespace

std::string TXMLNode::NodeName() const {
  return node_ != nullptr && node_->name != nullptr ? reinterpret_cast<const char*>(node_->name)
                                                    : std::string();
}

bool TXMLNode::IsElement() const {
  return node_ != nullptr && node_->type == XML_ELEMENT_NODE;
}

bool TXMLNode::IsCommentOrInstruction() const {
  return node_ != nullptr && (node_->type == XML_COMMENT_NODE || node_->type == XML_PI_NODE);
}

TXMLNode TXMLNode::FirstChild() const {
  return TXMLNode(node_ != nullptr ? node_->children : nullptr);
}

TXMLNode TXMLNode::NextSibling() const {
  return TXMLNode(node_ != nullptr ? node_->next : nullptr);
}

// Compares the exact bytes of the name, prefix included; text, comment and other non-element
// children are passed over.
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
  // Marks the tree as edited, so the next LoadFromFile parses the file again instead of keeping
  // this tree for identical bytes.
  node_->doc->_private = &changedMark;
  return TXMLNode(
      xmlNewChild(node_, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr));
}

std::string TXMLNode::Text() const {
  if (node_ == nullptr) return {};
  std::string text;
  // Joins the pieces in document order; an element whose only text was blank was emptied on load
  // and gives "".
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
        // Any other child type, an element in particular, makes the whole call throw rather than
        // return partial text.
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
  // The same bytes make the same document: at start the headlines and the
  // first list read one feed, and only the first read parses it.
  const std::size_t digest = std::hash<std::string_view>{}(bytes);
  // Size and hash must both match, and the tree must still be unedited, with no mark set on it by
  // Child.
  if (doc_ != nullptr && doc_->_private == nullptr && bytes.size() == parsedSize_ &&
      digest == parsedDigest_) {
    return;
  }
  // The old tree is freed before parsing, so a failed load leaves no document and DocumentElement
  // returns a null node.
  if (doc_ != nullptr) {
    xmlFreeDoc(doc_);
    doc_ = nullptr;
  }
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  // Lives in this frame; the callbacks reach it only through context->_private, so it must outlive
  // xmlCtxtReadMemory.
  TParseState state;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) throw EXMLDocError("Out of memory");
  context->_private = &state;
  context->sax->serror = KeepFirstError;
  context->sax->getEntity = GetBoundedEntity;
  // A non-null encoding argument overrides the declared one; XML_PARSE_NONET keeps the parser from
  // fetching anything over the network.
  xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    EncodingOverride(bytes), XML_PARSE_NONET);
  // Read before the context is freed; a recorded error or an entity-limit stop fails the load even
  // when a tree came back.
  bool wellFormed = context->wellFormed != 0 && !state.failed;
  xmlFreeParserCtxt(context);
  if (doc == nullptr || !wellFormed || xmlDocGetRootElement(doc) == nullptr) {
    if (doc != nullptr) xmlFreeDoc(doc);
    std::string message = state.failed ? state.message : "The document has no root element";
    if (state.failed) message += " (line " + std::to_string(state.line) + ")";
    throw EXMLDocError(message);
  }
  // Starting at the document node lets the walk cover the root element's own blank children.
  DropBlankText(reinterpret_cast<xmlNodePtr>(doc));
  doc_ = doc;
  parsedSize_ = bytes.size();
  parsedDigest_ = digest;
}

TXMLNode TXMLDocument::DocumentElement() const {
  return TXMLNode(doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr);
}

}  // namespace tidewatch
