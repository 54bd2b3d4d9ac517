// Identifiers of the module's resources, shared by orvfal.rc and the program. The resource
// compiler reads this file too: it holds only #define lines with plain numbers.
#pragma once

// Icons
#define ID_SAVERICON 100

// String table
#define IDS_PROTECTION_KEY 1000    // "PWProtected"
#define IDS_PROFILE_FILE 1001      // "control.ini"
#define IDS_PASSWORD_SECTION 1002  // not in the table: the empty text
#define IDS_PASSWORD_KEY 1003      // "Password"
#define IDS_PASSWORD_MISMATCH 1004 // New and Retype differ
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_WRONG_OLD_PASSWORD 1006
#define IDS_SECTION_NAME 1007 // "ScreenSaver.Orv Grainfall"
#define IDS_HELP_MEMORY 1008  // help cannot start
#define IDS_HELP_FILE 1009    // "tovrik.hlp"
#define IDS_NO_PASSWORD 1224
#define IDS_SAVER_PASSWORD 1225
#define IDS_NETWORK_PASSWORD 1226
#define IDS_SAVER_CAPTION 1227        // "Orv Grainfall"
#define IDS_COLOR_STEM 1324           // "Color"
#define IDS_SPEED_STEM 1326           // "Speed"
#define IDS_DENSITY_STEM 1327         // "Density"
#define IDS_ERASE_BACKGROUND_KEY 1328 // "EraseBackground"
#define IDS_STYLE_KEY 1329            // "Style"
#define IDS_PATTERN_RANDOM 1330
#define IDS_PATTERN_STREAMS 1331
#define IDS_PATTERN_BANDS 1332
#define IDS_PATTERN_NARROW_SOURCES 1333
#define IDS_PATTERN_WIDE_SOURCES 1334

// Dialogs
#define DLG_CHANGEPASSWORD 2000
#define DLG_GETPASSWORD 2001
#define DLG_INVALIDPASSWORD 2002
#define DLG_CONFIGURE 2003

// Password dialogs' controls
#define ID_OLDLABEL 100
#define ID_NEWLABEL 101
#define ID_RETYPELABEL 102
#define ID_PASSWORDLABEL 103
#define ID_OLDPASSWORD 104
#define ID_NEWPASSWORD 105
#define ID_RETYPEPASSWORD 106
#define ID_PASSWORD 107
#define ID_ALERTICON 108
#define ID_PASSWORDHELP 109
#define ID_PROTECTEDTEXT 520

// Configuration dialog's controls
#define ID_SETPASSWORD 1124
#define ID_PROTECTION 1125
#define ID_HELP 1128
#define ID_ERASE 1133
#define ID_PATTERN 1134
#define ID_DENSITY1 1135
#define ID_DENSITY2 1136
#define ID_DENSITY3 1137
#define ID_DENSITY4 1138
#define ID_SPEED1 1139
#define ID_SPEED2 1140
#define ID_SPEED3 1141
#define ID_SPEED4 1142
#define ID_COLOR1 1143
#define ID_COLOR2 1144
#define ID_COLOR3 1145
#define ID_COLOR4 1146
