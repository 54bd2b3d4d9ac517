// What the resource compiler reads from a module's .rc and .def files, before it is emitted as
// C++ data (platform/kernel/resources_data.h is the emitted form).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

// A failure in a source file, reported as "file:line: message".
struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    std::string Format() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct Name {
    uint16_t ordinal = 0;
    std::string name; // upper case; empty for an ordinal
    bool operator<(const Name& o) const {
        return name != o.name ? name < o.name : ordinal < o.ordinal;
    }
    bool operator==(const Name& o) const { return name == o.name && ordinal == o.ordinal; }
};

struct Control {
    int16_t id = 0;
    std::string className;
    std::string text;
    uint16_t textOrdinal = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

struct Dialog {
    Name id;
    int line = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, menu, className, faceName;
    uint16_t pointSize = 0;
    std::vector<Control> controls;
};

struct Icon {
    Name id;
    std::string path;
    std::vector<uint8_t> bytes;
};

struct Version {
    bool present = false;
    uint16_t id = 1;
    uint16_t fileVersion[4] = {0, 0, 0, 0};
    uint16_t productVersion[4] = {0, 0, 0, 0};
    uint32_t fileFlagsMask = 0, fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
    std::string stringBlock;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<uint16_t> translation;
};

struct Script {
    std::map<uint16_t, std::string> strings;
    std::vector<Dialog> dialogs;
    std::vector<Icon> icons;
    Version version;
};

struct Export {
    std::string name;
    uint16_t ordinal = 0;
};

struct Import {
    std::string internalName, module, entryName;
    uint16_t ordinal = 0;
};

struct ModuleDefinition {
    std::string name, description, exeType, codeAttributes, dataAttributes, stub;
    uint16_t expectedVersion = 0;
    bool protectedModeOnly = false;
    bool multipleData = false;
    uint16_t heapSize = 0, stackSize = 0;
    std::vector<Export> exports;
    std::vector<Import> imports;
};

// Reads a file whole; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* text);

} // namespace rc
