// Identifiers of labelsmith's resources, commands and controls: plain numbers shared by
// resources/labelsmith.rc and the program, so that no number is typed twice. No windows.h here.
#pragma once

// Strings.
#define IDS_LABELSMITH_TITLE 1   // window title
#define IDS_LABELSMITH_CLASS 2   // window class
#define IDS_LABELSMITH_OK 103    // caption of the menu bar's left button
#define IDS_LABELSMITH_HELP 104  // caption of the menu bar's right button
#define IDS_LABELSMITH_OK_EN 203 // the same two captions in English
#define IDS_LABELSMITH_HELP_EN 204

// Menu bar, menu, accelerators, icon, dialogs.
#define IDR_LABELSMITH_MENUBAR 102 // the menu-bar record and the menu of its pop-ups
#define IDR_LABELSMITH_ACCELERATORS 2
#define IDI_LABELSMITH 101
#define IDD_LABELSMITH_RENAME 129
#define IDD_LABELSMITH_ABOUT 105
// The same in English: the menu bar with its menu, the rename dialog and the about box.
#define IDR_LABELSMITH_MENUBAR_EN 202
#define IDD_LABELSMITH_RENAME_EN 229
#define IDD_LABELSMITH_ABOUT_EN 205

// Commands.
#define IDM_LABELSMITH_CLOSE 40000 // the menu bar's OK, Ctrl+Q
#define IDM_LABELSMITH_HELP 40001  // the menu bar's HELP button, which opens its pop-up
#define IDM_LABELSMITH_ABOUT 40002 // Help > About, Ctrl+A

// Controls of the rename dialog.
#define IDC_LABELSMITH_NAME 1000
#define IDC_LABELSMITH_RENAME_OK 1001

// Controls of the about box (static texts).
#define IDC_LABELSMITH_ABOUT_NAME 1002
#define IDC_LABELSMITH_ABOUT_RIGHTS 1003

// The menu-bar record of the device shell: image, state and style codes of its buttons.
#define LABELSMITH_NO_IMAGE (-2)        // the button shows no image, only its caption
#define LABELSMITH_BUTTON_ENABLED 0x04  // state: enabled
#define LABELSMITH_BUTTON_AUTOSIZE 0x10 // style: sized to its caption
#define LABELSMITH_BUTTON_DROPDOWN 0x08 // style: opens a pop-up
#define LABELSMITH_NO_POPUP 0xFFFF      // the button opens no pop-up
