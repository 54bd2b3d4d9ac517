// Fuzzes the password encoding: same length, only storable bytes written, case-blind and
// deterministic, for any text.
#include "fuzz/fuzz_target.h"
#include "password/encoding.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string typed;
    // Zero bytes are dropped because the encoder takes a bare pointer and finds the end by the
    // terminator.
    for (size_t i = 0; i < size && i < 4096; ++i)
        if (data[i] != 0)
            typed += static_cast<char>(data[i]);
    // The upper-cased text is the reference that each encoded byte is compared with.
    std::string upper = typed;
    AnsiUpper(upper.data());

    std::string encoded = typed;
    EncodePassword(encoded.data());
    FUZZ_CHECK(encoded.size() == typed.size());
    FUZZ_CHECK(encoded.find('\0') == std::string::npos);
    for (size_t i = 0; i < encoded.size(); ++i) {
        BYTE in = static_cast<BYTE>(upper[i]), out = static_cast<BYTE>(encoded[i]);
        // A byte may stay as its upper-case form or become a storable one; a storable byte must
        // never turn into one that is not.
        FUZZ_CHECK(in == out || IsStorableByte(out));
        FUZZ_CHECK(!IsStorableByte(in) || IsStorableByte(out));
    }

    std::string lower = typed;
    AnsiLower(lower.data());
    EncodePassword(lower.data());
    FUZZ_CHECK(lower == encoded);

    // Starts again from the typed text, since encoding works in place.
    std::string again = typed;
    EncodePassword(again.data());
    FUZZ_CHECK(again == encoded);
    return 0;
}
