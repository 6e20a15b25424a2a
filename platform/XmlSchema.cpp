/*
 * Checks a document in three steps, each needing the one before: parse the schema file into a
 * tree, compile the tree into a schema, validate the document against it. Failures of the first
 * two name the schema's file in error; those of the last do not.
 */
#include "platform/XmlSchema.h"

#include <libxml/xmlschemas.h>

#include <memory>

#include "platform/Xml.h"

namespace vesk {
namespace {

struct SchemaParserFree {
  void operator()(xmlSchemaParserCtxt* ctxt) const noexcept { xmlSchemaFreeParserCtxt(ctxt); }
};
struct SchemaFree {
  void operator()(xmlSchema* schema) const noexcept { xmlSchemaFree(schema); }
};
struct SchemaValidFree {
  void operator()(xmlSchemaValidCtxt* ctxt) const noexcept { xmlSchemaFreeValidCtxt(ctxt); }
};

}  // namespace

bool ValidateAgainstSchema(const xmlDoc* document, const std::string& schemaPath, Fault& error) {
  // The schema document is parsed by our own parser, so it is held to the same rules.
  XmlParseResult schemaDocument = ParseXmlFile(schemaPath);
  if (!schemaDocument) {
    error = schemaDocument.error.InFile(schemaPath);
    return false;
  }
  // The context does not take over the tree: schemaDocument still owns it and, being declared
  // first, is freed last.
  std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> parser(
      xmlSchemaNewDocParserCtxt(schemaDocument.document.get()));
  if (!parser) throw std::bad_alloc();
  std::string messages;
  xmlSchemaSetParserErrors(parser.get(), CollectXmlMessage, CollectXmlMessage, &messages);
  std::unique_ptr<xmlSchema, SchemaFree> schema(xmlSchemaParse(parser.get()));
  if (!schema) {
    error = Fault::Of("not a usable schema: " + messages).InFile(schemaPath);
    return false;
  }
  std::unique_ptr<xmlSchemaValidCtxt, SchemaValidFree> validator(
      xmlSchemaNewValidCtxt(schema.get()));
  if (!validator) throw std::bad_alloc();
  xmlSchemaSetValidErrors(validator.get(), CollectXmlMessage, CollectXmlMessage, &messages);
  // 0 means valid; a positive code is a validity error and -1 an internal one. Both end in false,
  // with a fixed text when no message was collected.
  if (xmlSchemaValidateDoc(validator.get(), const_cast<xmlDoc*>(document)) == 0) return true;
  error = Fault::Of(messages.empty() ? std::string("the document is not valid") : messages);
  return false;
}

}  // namespace vesk
