// SCREENSAVERCONFIGUREDIALOG: the configuration dialog's procedure. The edits live in the
// controls until OK reads them back (SaveSettings); only a colour confirmed in the chooser goes
// into SaverSettings at once.
#include "settings/configure_dialog.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"
#include "settings/pattern_names.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include <tovrik2.h>

COLORREF CustomColors[CUSTOM_COLOR_COUNT];

#define CONFIGURE_HELP_CONTEXT 1040 // the configuration topic of HelpFile
#define LIST_NAME_ROOM 50           // a display name added to a list
#define CHOOSECOLOR_RECORD_SIZE 32  // CHOOSECOLOR's size on the 16-bit platform
#define PROTECTION_ENTRY_SAVER 1    // the list entry of SaverPassword

static void SetUpSpins(HWND dialog, int16_t firstId, WORD minimum, WORD maximum,
                       const WORD* values) {
    for (int16_t n = 0; n < SAND_COUNT; n++)
        SendDlgItemMessage(dialog, firstId + n, SPIN_SETRANGE, 0, MAKELONG(minimum, maximum));
    for (int16_t n = 0; n < SAND_COUNT; n++)
        SendDlgItemMessage(dialog, firstId + n, SPIN_SETVALUE, values[n], 0);
}

static void AddListEntry(HWND dialog, int16_t listId, UINT nameId) {
    char name[LIST_NAME_ROOM];
    LoadString(AppInstance, nameId, name, sizeof name);
    SendDlgItemMessage(dialog, listId, CB_ADDSTRING, 0, (LPARAM)(LPSTR)name);
}

static void FillPatternList(HWND dialog) {
    for (int16_t pattern = 0; pattern < PATTERN_COUNT; pattern++)
        AddListEntry(dialog, ID_PATTERN, PatternNameIds[pattern]);
    char name[LIST_NAME_ROOM];
    LoadString(AppInstance, PatternNameIds[SaverSettings.style], name, sizeof name);
    SendDlgItemMessage(dialog, ID_PATTERN, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPSTR)name);
}

// The list offers Network Password only with network support; a stored network mode without it
// falls back to the saver password.
static void FillProtectionList(HWND dialog) {
    UINT mode = GetPrivateProfileInt(SectionName, ProtectionKey, NoPassword, ProfileFile);
    AddListEntry(dialog, ID_PROTECTION, IDS_NO_PASSWORD);
    AddListEntry(dialog, ID_PROTECTION, IDS_SAVER_PASSWORD);
    if (SupportNetworkAvailable())
        AddListEntry(dialog, ID_PROTECTION, IDS_NETWORK_PASSWORD);
    else if (mode == NetworkPassword)
        mode = SaverPassword;
    SendDlgItemMessage(dialog, ID_PROTECTION, CB_SETCURSEL, mode, 0);
    if (mode != SaverPassword)
        EnableWindow(GetDlgItem(dialog, ID_SETPASSWORD), FALSE);
}

static BOOL InitDialog(HWND dialog) {
    if (SupportAttach(dialog, SUPPORT_FOR_DIALOG, 0) == SUPPORT_DIALOG_MODE)
        SupportDialogMode(dialog, SUPPORT_DIALOG_MODE);
    LoadSettings();
    SetUpSpins(dialog, ID_DENSITY1, 0, MAX_DENSITY, SaverSettings.density);
    SetUpSpins(dialog, ID_SPEED1, MIN_SPEED, MAX_SPEED, SaverSettings.speed);
    SendDlgItemMessage(dialog, ID_ERASE, BM_SETCHECK, SaverSettings.eraseBackground, 0);
    FillPatternList(dialog);
    FillProtectionList(dialog);
    ShowWindow(dialog, SW_SHOW);
    return TRUE; // the dialog manager focuses the first tab stop, ID_DENSITY1
}

static void Ok(HWND dialog) {
    SaveSettings(dialog);
    SupportDetach(dialog);
    EndDialog(dialog, 1);
}

static void Cancel(HWND dialog) {
    SupportDetach(dialog);
    EndDialog(dialog, 0);
}

static BOOL SetPassword(HWND dialog) {
    FARPROC proc = MakeProcInstance((FARPROC)DLGCHANGEPASSWORD, AppInstance);
    if (proc == 0)
        return FALSE;
    DialogBox(AppInstance, MAKEINTRESOURCE(DLG_CHANGEPASSWORD), dialog, (DLGPROC)proc);
    FreeProcInstance(proc);
    SupportAfterCommand(dialog, ID_SETPASSWORD, 1);
    return TRUE;
}

static void ProtectionChanged(HWND dialog, LPARAM lParam) {
    if (HIWORD(lParam) != CBN_SELCHANGE)
        return;
    int16_t index = (int16_t)SendMessage((HWND)LOWORD(lParam), CB_GETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dialog, ID_SETPASSWORD), index == PROTECTION_ENTRY_SAVER);
}

static void Help(HWND dialog) {
    if (!WinHelp(dialog, HelpFile, HELP_CONTEXT, CONFIGURE_HELP_CONTEXT))
        MessageBox(dialog, HelpMemoryText, SaverCaption, MB_OK);
    SendMessage(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDOK), TRUE);
}

// The chooser opens on the sand's colour in its short form; a confirmed colour is kept at once,
// and written only by OK.
static void ChooseSandColor(HWND dialog, int16_t colorId) {
    int16_t sand = colorId - ID_COLOR1;
    CHOOSECOLOR choice;
    choice.lStructSize = CHOOSECOLOR_RECORD_SIZE;
    choice.hwndOwner = dialog;
    choice.hInstance = 0;
    choice.rgbResult = SaverSettings.color[sand];
    choice.lpCustColors = CustomColors;
    choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    choice.lCustData = 0;
    choice.lpfnHook = 0;
    choice.lpTemplateName = 0;
    if (ChooseColor(&choice))
        SaverSettings.color[sand] = choice.rgbResult;
    SupportAfterCommand(dialog, colorId, 1);
}

static BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
    switch (id) {
    case IDOK: Ok(dialog); return TRUE;
    case IDCANCEL: Cancel(dialog); return TRUE;
    case ID_SETPASSWORD: return SetPassword(dialog);
    case ID_PROTECTION: ProtectionChanged(dialog, lParam); return TRUE;
    case ID_HELP: Help(dialog); return TRUE;
    case ID_COLOR1:
    case ID_COLOR2:
    case ID_COLOR3:
    case ID_COLOR4: ChooseSandColor(dialog, (int16_t)id); return TRUE;
    }
    return FALSE;
}

BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitDialog(dialog);
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    }
    // F1 anywhere in the dialog: the hook posts HelpMessage, which does what the Help button
    // does. A help message that could not be registered (0) is never taken.
    if (HelpMessage != 0 && message == HelpMessage) {
        SendMessage(dialog, WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    return FALSE;
}

void ResetConfigureDialog(void) {
    for (int16_t i = 0; i < CUSTOM_COLOR_COUNT; i++)
        CustomColors[i] = 0;
}
