// The compiled form of a module's resources: plain constant data that the resource compiler
// (tools/rc) emits from the module's .rc and .def files, and that the kernel serves through
// LoadString, LoadIcon, FindResource and FindDialogTemplate.
//
// Everything here is an aggregate of pointers to static data, so a compiled module is constant-
// initialised and needs no start-up code. Texts are zero-terminated, in the module's ANSI set.
#pragma once

#include <cstdint>

namespace platform {

// A resource identifier: an ordinal, or (when `name` is not null) an upper-cased name.
struct ResourceId {
    uint16_t ordinal;
    const char* name;
};

struct StringResource {
    uint16_t id;
    const char* text;
};

// One control of a dialog template, as the template lists it (template order = tab order).
struct DialogControlData {
    int16_t id;            // -1 for controls that are never addressed
    const char* className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", or
                           // the name of a class that the application or a library registers
    const char* text;      // window text; for an ICON control the icon's resource name
    uint16_t textOrdinal;  // non-zero: the text is the resource ordinal (ICON 100, ...)
    int16_t x, y, cx, cy;  // dialog units
    uint32_t style;        // complete window style, WS_CHILD | WS_VISIBLE included where set
    uint32_t exStyle;
};

struct DialogTemplateData {
    ResourceId id;
    uint32_t style; // complete window style; DS_SETFONT present when a font is given
    uint32_t exStyle;
    int16_t x, y, cx, cy;  // dialog units
    const char* caption;   // "" without CAPTION
    const char* menu;      // "" without MENU
    const char* className; // "" for the dialog manager's own class
    uint16_t pointSize;    // 0 without FONT
    const char* faceName;  // "" without FONT
    const DialogControlData* controls;
    uint16_t controlCount;
};

// An icon resource: the bytes of its .ico file (a directory of images), decoded on LoadIcon.
struct IconResourceData {
    ResourceId id;
    const uint8_t* bytes;
    uint32_t size;
};

struct VersionStringData {
    const char* key;
    const char* value;
};

struct VersionRecordData {
    uint16_t id;
    uint16_t fileVersion[4];    // FILEVERSION a,b,c,d
    uint16_t productVersion[4]; // PRODUCTVERSION a,b,c,d
    uint32_t fileFlagsMask, fileFlags, fileOS, fileType, fileSubtype;
    const char* stringBlock; // the StringFileInfo block's name, e.g. "040904E4"
    const VersionStringData* strings;
    uint16_t stringCount;
    const uint16_t* translation; // VarFileInfo "Translation" words (language, code page)...
    uint16_t translationCount;
};

struct ModuleExportData {
    uint16_t ordinal;
    const char* name; // as the .def file spells it
};

struct ModuleImportData {
    const char* internalName; // the name the program calls it by
    const char* module;       // the module that exports it
    uint16_t ordinal;         // 0 when imported by name
    const char* entryName;    // the exported name when imported by name, else ""
};

// The module-definition (.def) file.
struct ModuleDefinitionData {
    const char* name;           // NAME
    const char* description;    // DESCRIPTION
    const char* exeType;        // EXETYPE, e.g. "WINDOWS"
    uint16_t expectedVersion;   // EXETYPE's version as major << 8 | minor: 3.1 -> 0x030A
    bool protectedModeOnly;     // PROTMODE
    const char* codeAttributes; // CODE line, as written ("PRELOAD MOVEABLE DISCARDABLE")
    const char* dataAttributes; // DATA line, as written
    bool multipleData;          // DATA MULTIPLE: each instance has its own data segment
    const char* stub;           // STUB file name, "" without
    uint16_t heapSize;          // HEAPSIZE
    uint16_t stackSize;         // STACKSIZE
    const ModuleExportData* exports;
    uint16_t exportCount;
    const ModuleImportData* imports;
    uint16_t importCount;
};

struct ModuleResources {
    ModuleDefinitionData module;
    const StringResource* strings; // ascending id
    uint16_t stringCount;
    const DialogTemplateData* dialogs;
    uint16_t dialogCount;
    const IconResourceData* icons;
    uint16_t iconCount;
    const VersionRecordData* version; // null without VERSIONINFO
};

} // namespace platform
