// Fuzzes the help-file reader and the help source parser.
//
// The input is tried as a binary help file: the reader either refuses it or accepts a file that
// writes back to exactly the same bytes, with every link aiming at one of its topics. Then it is
// tried as help source: a source the parser accepts compiles to a file the reader accepts as the
// same document.
#include "fuzz/fuzz_target.h"
#include "platform/help/help_file_format.h"
#include "platform/help/help_source.h"

#include <string_view>

namespace {

using namespace platform::help;

void CheckDocument(const Document& doc) {
    FUZZ_CHECK(!doc.title.empty());
    FUZZ_CHECK(!doc.topics.empty());
    for (const Topic& topic : doc.topics) {
        FUZZ_CHECK(!topic.title.empty());
        FUZZ_CHECK(doc.Find(topic.context) == &topic);
        for (const Block& block : topic.blocks) {
            FUZZ_CHECK(!block.spans.empty());
            for (const Span& span : block.spans) {
                FUZZ_CHECK(!span.text.empty());
                FUZZ_CHECK(!span.isLink || doc.Find(span.target) != nullptr);
            }
        }
    }
}

void AsHelpFile(std::string_view bytes) {
    Document doc;
    std::string error;
    if (!DecodeHelpFile(bytes, &doc, &error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    CheckDocument(doc);
    std::vector<uint8_t> again = EncodeHelpFile(doc);
    FUZZ_CHECK(std::string_view((const char*)again.data(), again.size()) == bytes);
}

void AsHelpSource(std::string_view source) {
    Document doc;
    SourceError error;
    if (!ParseHelpSource(source, &doc, &error)) {
        FUZZ_CHECK(error.line >= 1 && !error.message.empty());
        return;
    }
    CheckDocument(doc);
    std::vector<uint8_t> bytes = EncodeHelpFile(doc);
    Document read;
    std::string readError;
    FUZZ_CHECK(DecodeHelpFile(std::string_view((const char*)bytes.data(), bytes.size()), &read,
                              &readError));
    FUZZ_CHECK(read == doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    AsHelpFile(input);
    AsHelpSource(input);
    return 0;
}
