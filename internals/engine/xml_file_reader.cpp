/*
 * Loads an XML text, parses it and runs the caller's code on the document, turning each kind of
 * failure into a log line and a Result. read() fetches the text and passes it to readText(), which
 * does the rest and also serves callers that hold a text already. The text stays owned by whoever
 * supplied it until readText() has returned.
 */
#include "engine/xml_file_reader.h"

#include <tinyxml.h>

#include <memory>
#include <typeinfo>

#include "engine/resource_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace XmlFileReader {

namespace {

Logger& head(const Caller& caller)
{
    return Logger::instance().head(3, caller.line, caller.file ? caller.file : "",
                                   caller.function ? caller.function : "");
}

}  // namespace

Result readText(const Caller& caller, const char* reader, const char* path, const char* text, size_t length,
                const ReadDocument& readDocument, OnParseFault onParseFault)
{
    // The names go to %s in the log lines, which must not receive a null pointer.
    if (!reader)
        reader = "";
    if (!path)
        path = "";
    if (!text) {
        head(caller).message("%s: could not open file \"%s\"", reader, path);
        return Result::NotOpened;
    }
    TiXmlDocument document;
    const bool parsed = TiXmlExt::parseText(document, text, length, path);
    if (!parsed) {
        // A text refused for its nesting never reached TinyXML: no error text.
        head(caller).message("%s: could not parse file \"%s\": %s", reader, path,
                             document.Error() ? document.ErrorDesc() : "elements nested too deeply");
        if (onParseFault == OnParseFault::Stop)
            return Result::NotParsed;
    }
    try {
        // An empty function is allowed and leaves a pure parse check.
        if (readDocument)
            readDocument(document);
    } catch (const TiXmlExt::Exception& e) {
        // The exception is caught by reference, so typeid names the derived type that was thrown.
        // Exceptions outside this family pass through to the caller.
        head(caller).message("%s: could not parse file \"%s\": %s caught", reader, path,
                             resource_man_detail::typeName(typeid(e)).c_str());
        return parsed ? Result::Caught : Result::NotParsed;
    }
    return parsed ? Result::Read : Result::NotParsed;
}

Result read(const Caller& caller, const char* reader, const char* path, const ReadDocument& readDocument,
            OnParseFault onParseFault)
{
    uint32_t length = 0;
    // The unique_ptr frees the text even when such an exception leaves readText(). A null result
    // is passed on and logged there.
    const std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path ? path : "", &length));
    return readText(caller, reader, path, text.get(), length, readDocument, onParseFault);
}

}  // namespace XmlFileReader
