// Fuzzes the resource compiler's inputs: a resource script, a module definition and an icon file
// made of the same bytes must each parse or fail with a diagnostic, never crash.
#include "fuzz/fuzz_target.h"
#include "platform/kernel/resources_ico.h"
#include "tools/rc/def_parser.h"
#include "tools/rc/rc_parser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    platform::IconPicture picture;
    std::string why;
    if (platform::DecodeIcoFile(data, size, &picture, &why)) {
        for (const platform::IconImage& image : picture.images) {
            FUZZ_CHECK(image.colors.size() == size_t{image.width} * image.height);
            FUZZ_CHECK(image.mask.size() == image.colors.size());
        }
    } else {
        FUZZ_CHECK(!why.empty());
    }

    // Includes and icons are looked up in a folder that does not exist, so the input alone
    // decides what is read.
    rc::Script script;
    rc::Diagnostic error;
    if (!rc::ParseScript("/nonexistent/fuzz.rc", text, {}, &script, &error))
        FUZZ_CHECK(error.line >= 1 && !error.message.empty());

    rc::ModuleDefinition def;
    if (!rc::ParseModuleDefinition("fuzz.def", text, &def, &error))
        FUZZ_CHECK(error.line >= 1 && !error.message.empty());
    return 0;
}
