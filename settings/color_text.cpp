#include "settings/settings_store.h"

// The rule of the C library's atol, written out so that overflow wraps instead of being
// undefined: the stored colour is whatever 32 bits the digits accumulate to.
LONG ParseColorText(LPCSTR text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    BOOL negative = FALSE;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    DWORD value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (DWORD)(*p - '0');
        p++;
    }
    if (negative)
        value = 0 - value;
    return (LONG)value;
}
