#include "item/lifecycle.h"

#include "item/month_view.h"
#include "item/user_files.h"

#include <algorithm>

const ItemIconIds& itemIconIds(int screenWidth) {
    return screenWidth < kSmallScreenLimit ? kSmallScreenIcons : kLargeScreenIcons;
}

int iconTapSize(int screenWidth) {
    return screenWidth < kSmallScreenLimit ? 16 : 32;
}

int iconLoadSide(int dotsPerInch) {
    return ((dotsPerInch + 3) * 16) / 96;
}

namespace {

// Painting recomputes these; until then the row is centred on the screen.
void placeIconsProvisionally(ItemLayout& layout) {
    int centre = layout.screenWidth / 2 - 2;
    layout.todayDotX = centre - layout.dotWidth / 2;
    layout.previousArrowX = layout.todayDotX - layout.arrowWidth - 10;
    layout.nextArrowX = layout.todayDotX + layout.dotWidth + 10;
}

} // namespace

void runItemCreation(ItemState& item, Settings& settings, int screenWidth, int screenHeight,
                     const LocalDate& now) {
    item.layout.screenWidth = screenWidth;
    item.layout.screenHeight = screenHeight;
    item.creationDate = now;
    loadAllSettingsAtCreation(settings);
    placeIconsProvisionally(item.layout);
    resetToToday(item.view, settings, now);
    estimateMetrics(item.layout, settings);
}

bool hasUnrecoveredSettings(const ItemState& item, const Settings& settings) {
    return settings.unsaved != 0 || settings.unread != 0 || item.userFilesUnread;
}

void recoverUnreadSettings(ItemState& item, Settings& settings, const LocalDate& now) {
    if (settings.unsaved != 0) {
        saveUnsavedSettings(settings);
    }
    const uint32_t recovered = settings.unread != 0 ? reloadUnreadSettings(settings) : 0;
    const bool main = (recovered & unreadBit(SettingsGroup::Main)) != 0;
    const bool filesUnread = item.userFilesUnread;
    if (main) {
        resetToToday(item.view, settings, now);
    }
    if (main || filesUnread) {
        readUserFiles(item, settings);
    }
    if (recovered != 0 || (filesUnread && !item.userFilesUnread)) {
        item.refreshPending = true;
    }
}

int customItemHeight(const ItemLayout& layout, int32_t heightvalue) {
    // The icon square that opens the menu is tested at the item's top left wherever the calendar
    // stands, so a height of its side keeps it inside the item: a height that would hide it can
    // always be undone from the item itself.
    return std::clamp<int32_t>(heightvalue, layout.iconSize, kMaximumItemHeight);
}

bool answerRefreshQuery(ItemState& item, const Settings& settings, uint32_t* cyp,
                        bool (*shellReady)()) {
    int oldHeight = item.layout.itemHeight;
    estimateMetrics(item.layout, settings);
    if (settings.heighttype == 2) {
        item.layout.itemHeight = customItemHeight(item.layout, settings.heightvalue);
    }
    item.heightChanged = item.layout.itemHeight != oldHeight;
    if (cyp == nullptr) {
        return false;
    }
    // The shell's ready event is never reset: once seen signalled it need not be asked again.
    if (!item.shellReady) {
        item.shellReady = shellReady();
        if (!item.shellReady) {
            return false;
        }
    }
    if (*cyp == 0 || item.heightChanged || item.refreshPending) {
        *cyp = static_cast<uint32_t>(item.layout.itemHeight);
        item.heightChanged = false;
        item.refreshPending = false;
        return true;
    }
    return false;
}
