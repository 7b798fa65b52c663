// The texts that labelsmith paints itself, each Japanese text beside its English one (the others
// are resources of labelsmith.rc, which has a Japanese and an English set).
#pragma once

#include "settings/interface_language.h"

// The caption drawn on each change button: two spaces, then "change" (in English one space, so
// that the longer word still ends inside the button).
inline constexpr TextPair kChangeButtonCaption = {u"  変更", u" Edit"};

// Shown instead of the list when the program was not started by the item: it belongs to the
// item and cannot be started by itself.
inline constexpr TextPair kNotStartedByItemText = {
    u"\r\nエラー!!!\r\n\nこのアプリは「Moonleaf」\n専用アプリです。\n\n単独では起動できません。",
    u"\r\nError!\r\n\nThis program belongs to\nMoonleaf and cannot be\nstarted on its own."};

static_assert(pairComplete(kChangeButtonCaption) && pairComplete(kNotStartedByItemText));
