#pragma once
// One content file read the way the game's file readers read theirs: the whole
// text through the resources (PhysFsExt::stringFromFile), parsed with TinyXML,
// then handed to the reader's own code, which walks the document with the
// checked and by-position readers of TiXmlExt.  Each failure ends the reading
// with one level-3 line under the reader's name:
//   "<reader>: could not open file \"<path>\""
//   "<reader>: could not parse file \"<path>\": <TinyXML's error text>"
//   "<reader>: could not parse file \"<path>\": <exception type> caught"
// the last for a TiXmlExt::Exception thrown by the reader's code, named by its
// type ("TiXmlExt::ElementException", "TiXmlExt::ValueException", ...).  What
// the reader's code stored before it threw stays stored; the file's text is
// freed in every case.  A few readers still take the entries before a fault
// in the text (OnParseFault::ReadOn): TinyXML keeps what it built up to
// there.  The lines carry the caller's source place, so that they read as the
// caller's own (pass XML_FILE_READER_CALLER).
//
// Any thread that may use the resources; the reader's code decides what else
// it touches.

#include <cstddef>
#include <functional>

class TiXmlDocument;

namespace XmlFileReader {

// How one reading ended.
enum class Result {
    Read,       // the reader's code ran to its end
    NotOpened,  // no text: nothing read
    NotParsed,  // the text is no well-formed XML (or nests too deep): nothing read
    Caught,     // the reader's code threw a TiXmlExt::Exception part way
};

// What a text that is no well-formed XML leaves to the reader's code.
enum class OnParseFault {
    Stop,    // nothing is read
    ReadOn,  // the reader's code still sees what was parsed before the fault
             // (nothing for a text refused for its nesting); a throw there is
             // logged as well, and the result stays NotParsed
};

// The place the log lines are reported from, as LOG_MESSAGE reports its own.
struct Caller {
    const char* file;
    int line;
    const char* function;
};

using ReadDocument = std::function<void(const TiXmlDocument& document)>;

// Reads the resource file `path` and hands the parsed document to
// `readDocument`; `reader` names the reader in the log lines.
Result read(const Caller& caller, const char* reader, const char* path, const ReadDocument& readDocument,
            OnParseFault onParseFault = OnParseFault::Stop);

// The same over a text the caller already holds (`length` bytes, no
// terminating zero needed); a null text is the "could not open" case.  For
// readers that keep their file's text between queries.
Result readText(const Caller& caller, const char* reader, const char* path, const char* text, size_t length,
                const ReadDocument& readDocument, OnParseFault onParseFault = OnParseFault::Stop);

}  // namespace XmlFileReader

// The calling function's place, for the lines XmlFileReader logs on its behalf.
#define XML_FILE_READER_CALLER (::XmlFileReader::Caller{__FILE__, __LINE__, __PRETTY_FUNCTION__})
