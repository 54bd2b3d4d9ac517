// The resource compiler's parsers: what they accept, and the file:line of what they refuse.
#include "tools/rc/def_parser.h"
#include "tools/rc/rc_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Each test gets its own temporary directory, made in SetUp and removed in TearDown, with a few
// input files that scripts can name. Parse cuts that directory from error messages, so expected
// texts need not know its random name.
class RcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal. After the call it holds the path of the new directory.
        char pattern[] = "/tmp/orv-rc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // A valid icon to refer to: the module's own.
        Copy(std::string(ORV_RESOURCES_DIR) + "/icons/grainfall.ico", dir_ + "/ok.ico");
        // The length is given because the bytes begin with zeros, where a plain C string would
        // end. Six header bytes announce one image, and the seven bytes of "garbage" are too few
        // for the 16-byte entry that should follow.
        Write("bad.ico", std::string("\0\0\1\0\1\0garbage", 13));
        // The first test includes this header: IDD_MAIN becomes its dialog's id 7, and IDC_EDIT,
        // 12, is the base of LOCAL_ID.
        Write("ids.h", "#pragma once\n// ids\n#define IDD_MAIN 7\n#define IDC_EDIT 12\n");
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a parser or the tool opens it.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    void Copy(const std::string& from, const std::string& to) const {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
    }
    // Parses text as if it were test.rc in dir_, though no such file is written. The list of
    // include directories is empty, so ids.h and the icons have to be found beside the script. On
    // failure "/tmp/orv-rc-ab12cd/test.rc:4: ..." is cut to "test.rc:4: ..."; on success error is
    // left alone.
    bool Parse(const std::string& text, rc::Script* script, std::string* error) const {
        rc::Diagnostic d;
        bool ok = rc::ParseScript(dir_ + "/test.rc", text, {}, script, &d);
        if (!ok)
            *error = d.Format().substr(dir_.size() + 1);
        return ok;
    }
    std::string dir_;
};

TEST_F(RcTest, ParsesTheStatementsAndTheirDefaults) {
    // A raw string, so the backslash escapes and doubled quotes reach the resource parser as
    // written instead of being turned into characters by the C++ compiler.
    const std::string text = R"(#include "ids.h"
#define LOCAL_ID (IDC_EDIT + 1)
#ifdef IDD_MAIN
IDD_MAIN DIALOG DISCARDABLE 1, 2, 30, -4
STYLE WS_POPUP | 0x10
CAPTION "Cap ""quoted"" \x41\101\t"
FONT 10, "Face"
BEGIN
  EDITTEXT IDC_EDIT, 1, 2, 3, 4, ES_PASSWORD | NOT WS_TABSTOP
  CONTROL "t", LOCAL_ID, "MyClass", WS_GROUP, 5, 6, 7, 8, WS_EX_TOPMOST
  CONTROL "b", 14, button, BS_AUTOCHECKBOX, 0, 0, 1, 1
  ICON 100, 15, 0, 0
  LISTBOX 16, 0, 0, 10, 10
END
#else
this is never read
#endif
named ICON ok.ico
STRINGTABLE { 5, "five" 6 "six" }
)";
    rc::Script s;
    std::string error;
    ASSERT_TRUE(Parse(text, &s, &error)) << error;
    ASSERT_EQ(s.dialogs.size(), 1u);
    const rc::Dialog& d = s.dialogs[0];
    EXPECT_EQ(d.id.ordinal, 7);
    EXPECT_EQ(d.cy, -4);
    // A doubled quote stands for one quote, and hexadecimal 41 and octal 101 are both 65, the
    // letter A.
    EXPECT_EQ(d.caption, "Cap \"quoted\" AA\t");
    // The script's own STYLE gives 0x80000010; with the two added parts the whole is 0x80C00050.
    EXPECT_EQ(d.style, 0x80000000u | 0x10 | 0x00C00000 | 0x40); // CAPTION and FONT add bits
    EXPECT_EQ(d.pointSize, 10);
    EXPECT_EQ(d.faceName, "Face");
    ASSERT_EQ(d.controls.size(), 5u);
    EXPECT_EQ(d.controls[0].className, "EDIT");
    // NOT takes a bit out of the statement's defaults: without it the tab stop, 0x10000, would
    // make this 0x50810020.
    EXPECT_EQ(d.controls[0].style, 0x50800020u); // child, visible, border, password; no tab stop
    // LOCAL_ID expands through IDC_EDIT to (12 + 1).
    EXPECT_EQ(d.controls[1].id, 13);
    EXPECT_EQ(d.controls[1].className, "MyClass");
    // CONTROL adds only child and visible, 0x50000000, to the style it is given, here WS_GROUP,
    // 0x20000. Unlike EDITTEXT it brings no border or tab stop.
    EXPECT_EQ(d.controls[1].style, 0x50020000u);
    EXPECT_EQ(d.controls[1].exStyle, 0x8u);
    // The class was written without quotes in lower case and comes out in upper case, while the
    // quoted "MyClass" above keeps its spelling.
    EXPECT_EQ(d.controls[2].className, "BUTTON");
    // The first number of an ICON control names the icon to show and lands in textOrdinal; the
    // second, 15, is the control's id.
    EXPECT_EQ(d.controls[3].textOrdinal, 100);
    EXPECT_EQ(d.controls[3].style, 0x50000003u);
    EXPECT_EQ(d.controls[4].style, 0x50800001u);
    ASSERT_EQ(s.icons.size(), 1u);
    // Resource names are stored in upper case, so the script's "named" has to be looked up as
    // NAMED.
    EXPECT_EQ(s.icons[0].id.name, "NAMED");
    // The table mixes both forms on purpose of coverage: a comma after the id 5 and none after 6,
    // with braces in place of BEGIN and END.
    EXPECT_EQ(s.strings.at(5), "five");
    EXPECT_EQ(s.strings.at(6), "six");
}

// The optional ends of control statements: what each leaves at its default.
TEST_F(RcTest, ControlStatementsTakeTheirOptionalEnds) {
    // Every row uses id 15 at position 1, 2, so the loop checks those once for all and the table
    // lists only what varies. A given style is joined to the defaults: 0x100 on an ICON makes
    // 0x50000103, not 0x100. An ICON without a size keeps 0 by 0.
    const struct {
        const char* statement;
        int16_t cx, cy;
        uint32_t style, exStyle;
    } cases[] = {
        {"ICON 100, 15, 1, 2", 0, 0, 0x50000003u, 0},
        {"ICON 100, 15, 1, 2, 3, 4", 3, 4, 0x50000003u, 0},
        {"ICON 100, 15, 1, 2, 3, 4, 0x100", 3, 4, 0x50000103u, 0},
        {"LTEXT \"a\", 15, 1, 2, 3, 4", 3, 4, 0x50020000u, 0},
        {"LTEXT \"a\", 15, 1, 2, 3, 4, 0x1", 3, 4, 0x50020001u, 0},
        {"LTEXT \"a\", 15, 1, 2, 3, 4, 0x1, 0x8", 3, 4, 0x50020001u, 0x8},
        {"CONTROL \"t\", 15, \"C\", 0x1, 1, 2, 3, 4", 3, 4, 0x50000001u, 0},
        {"CONTROL \"t\", 15, \"C\", 0x1, 1, 2, 3, 4, 0x8", 3, 4, 0x50000001u, 0x8},
    };
    for (const auto& c : cases) {
        rc::Script s;
        std::string error;
        // The ASSERT lines end the whole test at the first bad row, since controls[0] must exist
        // before it is read. The EXPECT lines after them let the remaining rows run, which is why
        // each prints its statement.
        ASSERT_TRUE(Parse(std::string("1 DIALOG 0, 0, 9, 9\nBEGIN\n  ") + c.statement + "\nEND\n",
                          &s, &error))
            << c.statement << ": " << error;
        ASSERT_EQ(s.dialogs.size(), 1u);
        ASSERT_EQ(s.dialogs[0].controls.size(), 1u) << c.statement;
        const rc::Control& k = s.dialogs[0].controls[0];
        EXPECT_EQ(k.id, 15) << c.statement;
        EXPECT_EQ(k.x, 1) << c.statement;
        EXPECT_EQ(k.y, 2) << c.statement;
        EXPECT_EQ(k.cx, c.cx) << c.statement;
        EXPECT_EQ(k.cy, c.cy) << c.statement;
        EXPECT_EQ(k.style, c.style) << c.statement;
        EXPECT_EQ(k.exStyle, c.exStyle) << c.statement;
    }
}

// An input and the complete diagnostic it must produce. The module-definition test uses the same
// type, with messages that start with "x.def:".
struct ErrorCase {
    const char* text;
    const char* expected; // "test.rc:LINE: message"
};

const ErrorCase kErrors[] = {
    {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: string id 1 defined twice"},
    {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "test.rc:3: string without closing quote"},
    {"STRINGTABLE\nBEGIN\n 1 \"a\"\n", "test.rc:3: STRINGTABLE without END"},
    {"\n\n1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "test.rc:4: expected ','"},
    {"1 DIALOG 0,0,1,1\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
     "test.rc:2: unknown name 'WS_NOSUCH'"},
    {"1 DIALOG 0,0,1,1\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n",
     "test.rc:3: unknown control statement 'BUTTONX'"},
    {"1 DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1\nEND\n", "test.rc:4: expected ','"},
    {"1 DIALOG 0,0,1,1\nBEGIN\n  ICON 1, 2, 0, 0, 5\nEND\n", "test.rc:4: expected ','"},
    {"1 DIALOG 0,0,99999,1\nBEGIN\nEND\n", "test.rc:1: width out of range"},
    {"1 ICON missing.ico\n", "test.rc:1: cannot open icon file \"missing.ico\""},
    {"1 ICON bad.ico\n",
     "test.rc:1: icon file \"bad.ico\": icon directory shorter than its count says"},
    {"1 MENU\nBEGIN\nEND\n", "test.rc:1: unsupported resource type 'MENU'"},
    {"#include \"nothere.h\"\n", "test.rc:1: cannot open include file \"nothere.h\""},
    {"#define F(x) x\n", "test.rc:1: macros with arguments are not supported"},
    {"#ifdef A\n1 ICON ok.ico\n", "test.rc:1: #ifdef without #endif"},
    {"#endif\n", "test.rc:1: #endif without #ifdef"},
    {"#warning x\n", "test.rc:1: unknown preprocessor directive #warning"},
    {"/* open\n\n*/ 1 ICON ok.ico\n 2 ICON ok.ico $\n", "test.rc:4: unexpected character '$'"},
    {"0 ICON ok.ico\n", "test.rc:1: resource number 0 is not allowed"},
    {"1 ICON ok.ico\n1 ICON ok.ico\n", "test.rc:2: icon defined twice"},
    {"STRINGTABLE\nBEGIN\n 1 \"bad \\q escape\"\nEND\n", "test.rc:3: unknown escape \\q"},
    {"1 VERSIONINFO\nFILEVERSION 1,2\nBEGIN\nEND\n", "test.rc:3: expected ','"},
    {"1 VERSIONINFO\nBEGIN\n BLOCK \"Other\"\n BEGIN\n END\nEND\n",
     "test.rc:3: unknown version block \"Other\""},
};

// The whole message is compared, so a change of wording in the parser needs the same change in the
// table.
TEST_F(RcTest, MalformedScriptsReportFileAndLine) {
    for (const ErrorCase& c : kErrors) {
        rc::Script s;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

// Nesting that would take the parser's stack: a hundred thousand parentheses or signs are
// refused at the line where they start, as any other malformed expression.
TEST_F(RcTest, DeeplyNestedExpressionsAreRefusedWithFileAndLine) {
    const std::string deep(100000, '(');
    const std::string signs(100000, '-');
    // The deep expressions stand in three places, a dialog style, a string id and a control's
    // optional style, so that the limit is shown to hold for each, and for parentheses as well as
    // signs.
    const std::string texts[] = {
        "1 DIALOG 0,0,1,1\nSTYLE 0|3|" + deep + "0\nBEGIN\nEND\n",
        "STRINGTABLE\nBEGIN\n " + signs + "1 \"a\"\nEND\n",
        "1 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", 1, 0, 0, 1, ~" + deep + "1\nEND\n",
    };
    const char* expected[] = {"test.rc:2: expression nested deeper than 64 levels",
                              "test.rc:3: expression nested deeper than 64 levels",
                              "test.rc:3: expression nested deeper than 64 levels"};
    // Failures print the index, as the texts themselves are about 100,000 characters long.
    for (size_t i = 0; i < std::size(texts); ++i) {
        rc::Script s;
        std::string error;
        EXPECT_FALSE(Parse(texts[i], &s, &error)) << i;
        EXPECT_EQ(error, expected[i]) << i;
    }
    // As deep as real scripts go, and deeper, still parses.
    rc::Script s;
    std::string error;
    // Sixty parentheses stay under the limit of 64, so this fails if the limit is lowered too far.
    // The value inside is 1, which keeps the width in range.
    EXPECT_TRUE(Parse("1 DIALOG 0,0," + std::string(60, '(') + "1" + std::string(60, ')') +
                          ",1\nBEGIN\nEND\n",
                      &s, &error))
        << error;
}

TEST_F(RcTest, ModuleDefinition) {
    rc::ModuleDefinition m;
    rc::Diagnostic d;
    // The parser gets the text directly; "x.def" is only the label for its messages, and no such
    // file is needed.
    ASSERT_TRUE(rc::ParseModuleDefinition("x.def",
                                          "; c\nNAME  Lower WINDOWAPI\nDESCRIPTION \"two words\"\n"
                                          "EXETYPE WINDOWS 3.0\nDATA MOVEABLE MULTIPLE\n"
                                          "HEAPSIZE 1024\nEXPORTS\n  First @3 RESIDENTNAME\n"
                                          "  Second\nIMPORTS\n  Fn = LIB.7\n  LIB.Named\n",
                                          &m, &d))
        << d.Format();
    EXPECT_EQ(m.name, "LOWER");
    EXPECT_EQ(m.description, "two words");
    // The major version is in the high byte and the minor in the low one, so 3.0 is 0x0300.
    EXPECT_EQ(m.expectedVersion, 0x0300);
    EXPECT_TRUE(m.multipleData);
    EXPECT_FALSE(m.protectedModeOnly);
    EXPECT_EQ(m.heapSize, 1024);
    ASSERT_EQ(m.exports.size(), 2u);
    EXPECT_EQ(m.exports[0].ordinal, 3);
    // An ordinal of 0 means that the .def gave none, as for Second.
    EXPECT_EQ(m.exports[1].ordinal, 0);
    ASSERT_EQ(m.imports.size(), 2u);
    EXPECT_EQ(m.imports[0].internalName, "Fn");
    // The entry after the dot is all digits, so it is taken as an ordinal; "Named" below is kept
    // as a name.
    EXPECT_EQ(m.imports[0].ordinal, 7);
    EXPECT_EQ(m.imports[1].entryName, "Named");

    const ErrorCase errors[] = {
        {"DESCRIPTION 'x'\n", "x.def:1: no NAME statement"},
        {"NAME A\nHEAPSIZE lots\n", "x.def:2: HEAPSIZE needs a size of 0 to 65535"},
        {"NAME A\nEXPORTS\n F @1\n G @1\n", "x.def:4: ordinal 1 exported twice"},
        {"NAME A\nEXPORTS\n F @x\n", "x.def:3: bad ordinal 'x'"},
        {"NAME A\nDESCRIPTION 'open\n", "x.def:2: text without closing quote"},
        {"NAME A\nFROB\n", "x.def:2: unknown statement 'FROB'"},
        {"NAME A\nIMPORTS\n nodot\n", "x.def:3: import 'nodot' is not of the form module.entry"},
        {"NAME A\nEXETYPE WINDOWS 3.x\n", "x.def:2: bad version '3.x'"},
    };
    for (const ErrorCase& c : errors) {
        rc::Diagnostic e;
        // m still holds the result of the good parse, which does no harm because the parser resets
        // its output before reading.
        EXPECT_FALSE(rc::ParseModuleDefinition("x.def", c.text, &m, &e)) << c.text;
        EXPECT_EQ(e.Format(), c.expected) << c.text;
    }
}

// Runs the command through the shell and returns what it printed, standard output and errors
// together. status receives the raw result of std::system, so callers only compare it with 0. The
// output path is not quoted, so dir must hold no blanks or shell characters.
std::string RunTool(const std::string& command, const std::string& dir, int* status) {
    std::string out = dir + "/tool-output.txt";
    *status = std::system((command + " > " + out + " 2>&1").c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(out.c_str());
    return ss.str();
}

TEST_F(RcTest, TheToolFailsOnAMalformedFileAndWritesNothing) {
    Write("broken.rc", "STRINGTABLE\nBEGIN\n  1 \"fine\"\n  2 oops\nEND\n");
    Write("good.def", "NAME TEST\n");
    Write("good.rc", "STRINGTABLE\nBEGIN\n 1 \"one\"\nEND\n");
    Write("broken.def", "NAME TEST\nSTACKSIZE\n");
    const std::string tool = ORV_RC_TOOL;
    const std::string out = dir_ + "/out.cpp";
    int status = 0;
    std::string said = RunTool(tool + " --rc " + dir_ + "/broken.rc --def " + dir_ +
                                   "/good.def --function F --out " + out,
                               dir_, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(said, dir_ + "/broken.rc:4: expected a text in double quotes\n");
    said = RunTool(tool + " --rc " + dir_ + "/good.rc --def " + dir_ +
                       "/broken.def --function F --out " + out,
                   dir_, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(said, dir_ + "/broken.def:2: STACKSIZE needs a size of 0 to 65535\n");
    // One check covers both failed runs, since they were given the same output path.
    EXPECT_FALSE(std::ifstream(out).good());
    // The good halves of the two failed runs together must succeed and create the file, which
    // shows that its absence before was due to the errors and not to the path or options.
    said = RunTool(tool + " --rc " + dir_ + "/good.rc --def " + dir_ +
                       "/good.def --function F --out " + out,
                   dir_, &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_TRUE(std::ifstream(out).good());
}

} // namespace
