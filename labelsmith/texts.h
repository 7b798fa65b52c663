// The texts that labelsmith paints itself (the others are resources of labelsmith.rc).
#pragma once

// The caption drawn on each change button: two spaces, then "change".
inline constexpr const char16_t* kChangeButtonCaption = u"  変更";

// Shown instead of the list when the program was not started by the item: it belongs to the
// item and cannot be started by itself.
inline constexpr const char16_t* kNotStartedByItemText =
    u"\r\nエラー!!!\r\n\nこのアプリは「Moonleaf」\n専用アプリです。\n\n単独では起動できません。";
