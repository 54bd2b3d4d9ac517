// A fresh headless platform with a small test dialog: controls of test classes that speak the
// control protocol the dialog manager relies on (WM_GETDLGCODE, BM_SETSTYLE, EM_SETSEL, the
// platform's button click), so that these tests see the dialog manager alone.
#pragma once

#include "platform/kernel/resources_data.h"
#include "tests/platform/user/user_fixture.h"

#include <functional>
#include <string>
#include <vector>

// Control ids of the test template.
enum : int16_t {
    kNameLabel = 100,
    kNameEdit = 101,
    kLoudCheck = 102,
    kRedRadio = 103,
    kGreenRadio = 104,
    kBlueRadio = 105,
    kHelpButton = 106,
};

// A key press for a table of cases.
struct Stroke {
    uint16_t vk;
    bool shift = false;
    bool alt = false;
    char ch = 0;
};

struct ControlEvent {
    int16_t id; // the control's id
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DialogTest : public UserTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The test template: "&Name:" label, an edit, "&Loud" check box, three radio buttons
    // ("&Red", "&Green", "&Blue") in a group, OK (default), Cancel and "&Help".
    platform::DialogTemplateData Template(DWORD extraStyle = 0) const;

    // Keys arriving at the next free moment of virtual time (down and up).
    void Press(uint16_t vk, bool shift = false, bool alt = false, bool control = false,
               char ch = 0);
    void Type(char ch); // a character key without modifiers
    void ClickAt(int x, int y);
    uint32_t next = 10; // virtual time of the next queued input

    // Dispatches what is queued now through the dialog's keyboard interface.
    void Pump(HWND dialog);

    int16_t FocusedId() const;

    // Runs the test template modally (input queued beforehand drives it) with a message-filter
    // hook that records what it sees: the hook codes and messages, and the focused control's
    // id as each key comes up (when the key's own work is done).
    int16_t Run(const platform::DialogTemplateData& t, HWND owner = 0);
    struct Hooked {
        int16_t code;
        UINT message;
        WPARAM wParam;
    };
    std::vector<Hooked> hooked;
    std::vector<int16_t> focusAfterKeys;
    bool dropF1 = false; // the hook takes every F1 key-down, as the program's help hook does
    static LRESULT CALLBACK Filter(int16_t code, WPARAM wParam, LPARAM lParam);

    // What the test controls heard.
    std::vector<ControlEvent> controlEvents;
    int Heard(HWND control, UINT message) const;

    // The test dialog procedure: records commands, asks `handler` first (its result, when it
    // gives one, is the procedure's), else TRUE for WM_INITDIALOG and EndDialog(id) for
    // IDOK and IDCANCEL.
    static BOOL CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    std::function<int(HWND, UINT, WPARAM, LPARAM)> handler; // -1: no answer of its own
    std::vector<WPARAM> commands;

    static DialogTest* dialogCurrent;
    static LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK LabelProc(HWND, UINT, WPARAM, LPARAM);

    std::vector<platform::DialogControlData> controls;
};
