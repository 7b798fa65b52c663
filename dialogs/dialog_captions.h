// The captions of the options dialogs' templates, each Japanese caption beside its English one:
// one row per Japanese template with the English template that stands in for it (the texts that
// the dialogs set at run time are pairs of dialog_table.h). The Japanese templates carry the
// Japanese captions, the English templates the English ones, control by control; unnamed statics
// are matched by their place among the unnamed statics of their template.
#pragma once

#include "resources/moonleaf_ids.h"
#include "settings/interface_language.h"

#include <cstdint>
#include <span>

// A static text without an identifier of its own.
inline constexpr uint16_t kUnnamedStatic = 0xFFFF;

// The caption of one control of a template, in the order the template lists its controls.
struct CaptionPair {
    // Ties the entry to its control, unless it is kUnnamedStatic: that value recurs within a list,
    // so such an entry is found by counting the unnamed ones before it. In kMonthsCaptions the
    // note on combinations is the tenth entry but the third unnamed static. Inserting, dropping or
    // moving an unnamed entry shifts the match of the unnamed ones after it.
    uint16_t control;
    // Japanese first, English second. Both are filled in even where they read the same, as for
    // numbers and OK, because captionsPaired puts each pair through pairComplete at compile time.
    // A doubled ampersand, as in the tap and hold caption, is drawn as one, since Windows controls
    // take a lone ampersand as the mark of a shortcut letter.
    TextPair text;
};

// Joins the two language versions of one dialog in one orientation. A dialog takes two rows, and
// both may view the same list when the controls, their order and their texts agree: the portrait
// and landscape rows of the months dialog share kMonthsCaptions. Where a layout has another static
// or a different text, each orientation has its own list.
struct TemplateCaptions {
    // The key that captionsOfTemplate compares. Each template number of kOptionsDialogs must stand
    // here exactly once, so a new dialog needs its two rows before the build passes.
    uint16_t japaneseTemplate;
    // What templateInLanguage returns for English. It must differ from the Japanese numbers and
    // the other English numbers of the table. It is no key: captionsOfTemplate finds no row for an
    // English template and returns null.
    uint16_t englishTemplate;
    // A view that owns nothing. The rows below point it at constexpr arrays, which last as long as
    // the program, so a pointer to a row stays valid. An empty list fails captionsPaired.
    std::span<const CaptionPair> captions;
};

namespace caption_rows {

// Portrait and landscape alike.
inline constexpr CaptionPair kMonthsCaptions[] = {
    {kUnnamedStatic, {u"表示範囲 (Month):", u"Months shown:"}},
    {IDC_MONTHS_1, {u"1", u"1"}},
    {IDC_MONTHS_2, {u"2", u"2"}},
    {IDC_MONTHS_3, {u"3", u"3"}},
    {kUnnamedStatic, {u"フォントサイズ:", u"Font size:"}},
    {IDC_FONT_5, {u"5", u"5"}},
    {IDC_FONT_6, {u"6", u"6"}},
    {IDC_FONT_7, {u"7", u"7"}},
    {IDC_FONT_8, {u"8", u"8"}},
    {kUnnamedStatic,
     {u"表示範囲とフォントサイズの\n組み合わせによっては、一部\n画面から外れて表示されるこ\nとがあ"
      u"ります",
      u"Some combinations of months\nand font size may not fit\non the screen."}},
    {IDC_OK, {u"OK", u"OK"}},
};
// The same twelve controls in the same order as in the landscape list. The first heading is longer
// here in Japanese, and the caption of IDC_UI_FILE is longer in both languages; the other texts
// agree.
inline constexpr CaptionPair kLanguagePortraitCaptions[] = {
    {kUnnamedStatic, {u"ユーザーインターフェイス：", u"Language:"}},
    {IDC_UI_ENGLISH, {u"英語", u"English"}},
    {IDC_UI_JAPANESE, {u"日本語", u"Japanese"}},
    {IDC_UI_FILE, {u"Langファイルから読む", u"From lang.txt"}},
    {kUnnamedStatic, {u"祝日：", u"Holidays:"}},
    {IDC_HOLIDAYS_US, {u"アメリカ合衆国", u"United States"}},
    {IDC_HOLIDAYS_JAPAN, {u"日本", u"Japan"}},
    {IDC_HOLIDAYS_FILE1, {u"Fete1ファイルから読む", u"From fete1.txt"}},
    {IDC_HOLIDAYS_FILE2, {u"Fete2ファイルから読む", u"From fete2.txt"}},
    {IDC_HOLIDAYS_FILE3, {u"Fete3ファイルから読む", u"From fete3.txt"}},
    {IDC_HOLIDAYS_NONE, {u"祝日表示無し", u"None"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Separate from the portrait list for two texts: the first heading is the short "UI：" in Japanese
// while its English stays "Language:", and IDC_UI_FILE has "lang.txt" instead of "From lang.txt".
// The holiday captions are repeated word for word, so a change to one of them has to be made in
// both lists.
inline constexpr CaptionPair kLanguageLandscapeCaptions[] = {
    {kUnnamedStatic, {u"UI：", u"Language:"}},
    {IDC_UI_ENGLISH, {u"英語", u"English"}},
    {IDC_UI_JAPANESE, {u"日本語", u"Japanese"}},
    {IDC_UI_FILE, {u"Langファイル", u"lang.txt"}},
    {kUnnamedStatic, {u"祝日：", u"Holidays:"}},
    {IDC_HOLIDAYS_US, {u"アメリカ合衆国", u"United States"}},
    {IDC_HOLIDAYS_JAPAN, {u"日本", u"Japan"}},
    {IDC_HOLIDAYS_FILE1, {u"Fete1ファイルから読む", u"From fete1.txt"}},
    {IDC_HOLIDAYS_FILE2, {u"Fete2ファイルから読む", u"From fete2.txt"}},
    {IDC_HOLIDAYS_FILE3, {u"Fete3ファイルから読む", u"From fete3.txt"}},
    {IDC_HOLIDAYS_NONE, {u"祝日表示無し", u"None"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kMiscellaneousCaptions[] = {
    {IDC_MISC_TAP_OPENS, {u"タップで予定表を開く", u"Tap a date to open the app"}},
    {IDC_MISC_MONDAY_FIRST, {u"月曜日を週の最初にする", u"Week starts on Monday"}},
    {IDC_MISC_FROM_LAST_MONTH,
     {u"3ヶ月表示では前の月から表示する", u"3 months: start with last month"}},
    {IDC_MISC_NO_CALENDAR_ICON, {u"カレンダーアイコンをオフにする", u"Hide the calendar icon"}},
    {IDC_MISC_NO_MOVE_ICONS, {u"移動アイコンをオフにする", u"Hide the arrows and today dot"}},
    {IDC_MISC_REAL_VGA, {u"RealVGA化済みのデバイスで使用", u"Device runs in true VGA"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kDayBackgroundCaptions[] = {
    {IDC_BG_CIRCLE, {u"背景を●にする", u"Circle"}},
    {IDC_BG_SQUARE, {u"背景を■にする", u"Square"}},
    {IDC_BG_ROUNDED, {u"背景を角が丸い■にする", u"Rounded square"}},
    {IDC_BG_BRUSH, {u"背景をブラシにする", u"Brush stroke"}},
    {IDC_BG_OFF_WEEKENDS, {u"土日の背景色をオフ", u"No weekend background"}},
    {IDC_BG_OFF_HOLIDAYS, {u"祝日の背景色をオフ", u"No holiday background"}},
    {IDC_BG_OFF_TODAY, {u"今日の背景色をオフ", u"No background for today"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kSchedulerCaptions[] = {
    {kUnnamedStatic, {u"連携する予定表：", u"Linked calendar app:"}},
    {IDC_SCHED_CALENDAR, {u"WM標準予定表", u"Built-in Calendar"}},
    {IDC_SCHED_OFFISNAIL, {u"OffisnailDate", u"OffisnailDate"}},
    {IDC_SCHED_OFFISNAIL_PLUS, {u"OffisnailDate+", u"OffisnailDate+"}},
    {IDC_SCHED_SAISUKE, {u"さいすけ2007", u"SaiSuke 2007"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Six unnamed statics and the OK button, so only their order tells the texts apart. Some statics
// continue their neighbour: the contact heading is answered by the README line, and the English
// licence line ends in a semicolon because the next static finishes the sentence. Such neighbours
// have to be worded together.
inline constexpr CaptionPair kAboutPortraitCaptions[] = {
    {kUnnamedStatic, {u"Moonleaf Basic 2.02", u"Moonleaf Basic 2.02"}},
    {kUnnamedStatic, {u"作: Moonleaf 開発者一同", u"by the Moonleaf developers"}},
    {kUnnamedStatic, {u"連絡先と更新情報:", u"Contact and updates:"}},
    {kUnnamedStatic, {u"プロジェクトの README を参照", u"see the project's README"}},
    {kUnnamedStatic, {u"MIT ライセンスのフリーソフト", u"Free software, MIT License;"}},
    {kUnnamedStatic, {u"全文は LICENSE ファイルに", u"see the LICENSE file"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Five unnamed statics against six in portrait, since title and authors share the first one. The
// contact heading is therefore the second unnamed static here and the third there, so one list
// cannot serve both templates. The version number stands in both languages of both lists, four
// places to change together.
inline constexpr CaptionPair kAboutLandscapeCaptions[] = {
    {kUnnamedStatic,
     {u"Moonleaf Basic 2.02 作: Moonleaf 開発者一同",
      u"Moonleaf Basic 2.02 by the Moonleaf developers"}},
    {kUnnamedStatic, {u"連絡先と更新情報:", u"Contact and updates:"}},
    {kUnnamedStatic, {u"プロジェクトの README を参照", u"see the project's README"}},
    {kUnnamedStatic, {u"MIT ライセンスのフリーソフト", u"Free software, MIT License;"}},
    {kUnnamedStatic, {u"全文は LICENSE ファイルに", u"see the LICENSE file"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// Follows the template row by row: header and weekday have one change button, for the text colour,
// and the other four rows have a second one for the background. That makes ten buttons, as many as
// kDayColourSwatches has entries, but that table lists the six text colours first and then the
// backgrounds, so the two are related by identifier and not by position. The swatches have no
// caption and so no entry.
inline constexpr CaptionPair kDayColoursPortraitCaptions[] = {
    {kUnnamedStatic, {u"文字色", u"Text"}},
    {kUnnamedStatic, {u"背景色", u"Background"}},
    {kUnnamedStatic, {u"ヘッダ", u"Header"}},
    {IDC_DC_HEADER_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"平日", u"Weekday"}},
    {IDC_DC_WEEKDAY_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"今日", u"Today"}},
    {IDC_DC_TODAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_TODAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"土曜", u"Saturday"}},
    {IDC_DC_SATURDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_SATURDAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"日曜", u"Sunday"}},
    {IDC_DC_SUNDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_SUNDAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"祝日", u"Holiday"}},
    {IDC_DC_HOLIDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_HOLIDAY_BG_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_RESET, {u"色設定をデフォルトに戻す", u"Restore default colours"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Differs from the portrait list in the caption of IDC_DC_RESET alone, which is a single word
// here. The twenty controls and their order are the same, so other changes of wording belong in
// both lists.
inline constexpr CaptionPair kDayColoursLandscapeCaptions[] = {
    {kUnnamedStatic, {u"文字色", u"Text"}},
    {kUnnamedStatic, {u"背景色", u"Background"}},
    {kUnnamedStatic, {u"ヘッダ", u"Header"}},
    {IDC_DC_HEADER_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"平日", u"Weekday"}},
    {IDC_DC_WEEKDAY_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"今日", u"Today"}},
    {IDC_DC_TODAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_TODAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"土曜", u"Saturday"}},
    {IDC_DC_SATURDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_SATURDAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"日曜", u"Sunday"}},
    {IDC_DC_SUNDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_SUNDAY_BG_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"祝日", u"Holiday"}},
    {IDC_DC_HOLIDAY_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_HOLIDAY_BG_CHANGE, {u"変更", u"Change"}},
    {IDC_DC_RESET, {u"デフォルト", u"Default"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kCategoryCaptions[] = {
    {IDC_CAT_CIRCLE, {u"背景を●にする", u"Circle"}},
    {IDC_CAT_SQUARE, {u"背景を■にする", u"Square"}},
    {IDC_CAT_ROUNDED, {u"背景を角が丸い■にする", u"Rounded square"}},
    {IDC_CAT_BRUSH, {u"背景をブラシにする", u"Brush stroke"}},
    {IDC_CAT_KEEP_TEXT, {u"テキスト色は変えない", u"Keep the text colour"}},
    {IDC_CAT_NO_BG, {u"背景色をオフ", u"No background"}},
    {IDC_CAT_IN_MENU, {u"Tap&&Holdメニューに表示", u"Show in tap && hold menu"}},
    {kUnnamedStatic, {u"文字色", u"Text"}},
    {IDC_CAT_TEXT_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"背景色", u"Background"}},
    {IDC_CAT_BG_CHANGE, {u"変更", u"Change"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Three unnamed statics, against five in landscape, because each tap radio spells out its whole
// sentence and the date formats have no heading. The sample date has day 25, which cannot be a
// month, so the three orders cannot be confused. kYearFormats stores them as 1, 2 and 3 in the
// order shown here.
inline constexpr CaptionPair kAppointmentPortraitCaptions[] = {
    {IDC_APP_MARK_DAYS, {u"予定のある日に印を付ける", u"Mark days with appointments"}},
    {kUnnamedStatic, {u"印の色:", u"Mark colour:"}},
    {IDC_APP_MARK_CHANGE, {u"変更", u"Change"}},
    {IDC_APP_TAP_OPENS, {u"日付タップで予定表を開く", u"Tap opens the calendar app"}},
    {IDC_APP_TAP_SHOWS, {u"日付タップで予定を表示", u"Tap shows appointments"}},
    {IDC_APP_TAP_NOTHING, {u"日付タップで何もしない", u"Tap does nothing"}},
    {kUnnamedStatic, {u"予定ヘッダ色:", u"Header colour:"}},
    {IDC_APP_HEADER_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"予定色:", u"Text colour:"}},
    {IDC_APP_TEXT_CHANGE, {u"変更", u"Change"}},
    {IDC_APP_FORMAT_DMY, {u"25/12/2008 形式", u"25/12/2008 format"}},
    {IDC_APP_FORMAT_YMD, {u"2008/12/25 形式", u"2008/12/25 format"}},
    {IDC_APP_FORMAT_MDY, {u"12/25/2008 形式", u"12/25/2008 format"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// The tap radios and the date formats each have a heading of their own here, and the radios carry
// only the rest of the phrase. The extra statics move the later ones: the header colour's label is
// the third unnamed static here but the second in portrait. The radios keep their identifiers, so
// kAppointmentRadios serves both layouts.
inline constexpr CaptionPair kAppointmentLandscapeCaptions[] = {
    {IDC_APP_MARK_DAYS, {u"予定のある日に印を付ける", u"Mark days with appointments"}},
    {kUnnamedStatic, {u"印の色:", u"Colour:"}},
    {IDC_APP_MARK_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"日付タップで：", u"Tapping a date:"}},
    {IDC_APP_TAP_OPENS, {u"予定表を開く", u"Opens app"}},
    {IDC_APP_TAP_SHOWS, {u"予定を表示", u"Shows agenda"}},
    {IDC_APP_TAP_NOTHING, {u"何もしない", u"Nothing"}},
    {kUnnamedStatic, {u"予定ヘッダ色:", u"Header colour:"}},
    {IDC_APP_HEADER_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"予定色:", u"Text colour:"}},
    {IDC_APP_TEXT_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"形式：", u"Format:"}},
    {IDC_APP_FORMAT_DMY, {u"25/12/2008 形式", u"25/12/2008"}},
    {IDC_APP_FORMAT_YMD, {u"2008/12/25 形式", u"2008/12/25"}},
    {IDC_APP_FORMAT_MDY, {u"12/25/2008 形式", u"12/25/2008"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kPastDaysCaptions[] = {
    {IDC_PAST_MARK, {u"過ぎた日に X 印をつける", u"Cross out past days"}},
    {kUnnamedStatic, {u"色:", u"Colour:"}},
    {IDC_PAST_CHANGE, {u"変更", u"Change"}},
    {kUnnamedStatic, {u"ペンサイズ:", u"Pen size:"}},
    {IDC_PAST_PEN_1, {u"1", u"1"}},
    {IDC_PAST_PEN_2, {u"2", u"2"}},
    {IDC_PAST_PEN_3, {u"3", u"3"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Portrait and landscape in these captions name the screen that a value applies to, not the
// template that shows it: either template offers both pairs of values. The edit boxes and up-down
// controls have no caption and are left out, so the four value labels are unnamed statics known
// only by their order.
inline constexpr CaptionPair kPositionPortraitCaptions[] = {
    {kUnnamedStatic, {u"カレンダーの位置(X値):", u"Calendar position (X):"}},
    {IDC_POS_LEFT, {u"左", u"Left"}},
    {IDC_POS_CENTRE, {u"中央", u"Centre"}},
    {IDC_POS_RIGHT, {u"右", u"Right"}},
    {IDC_POS_CUSTOM_X, {u"カスタム値を使用する", u"Custom value"}},
    {kUnnamedStatic, {u"X値(縦画面時)", u"X, portrait"}},
    {kUnnamedStatic, {u"X値(横画面時)", u"X, landscape"}},
    {kUnnamedStatic, {u"カレンダーの位置(Y値):", u"Calendar position (Y):"}},
    {IDC_POS_TOP, {u"上のボーダーに合わせる", u"Align to the top"}},
    {IDC_POS_CUSTOM_Y, {u"カスタム値を使用する", u"Custom value"}},
    {kUnnamedStatic, {u"Y値(縦画面時)", u"Y, portrait"}},
    {kUnnamedStatic, {u"Y値(横画面時)", u"Y, landscape"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// The same thirteen controls in the same order as in portrait, with three shorter texts: the X
// heading, the Y heading and the custom X radio. The custom Y radio keeps its long caption, so the
// two custom radios read differently here.
inline constexpr CaptionPair kPositionLandscapeCaptions[] = {
    {kUnnamedStatic, {u"X値：", u"X:"}},
    {IDC_POS_LEFT, {u"左", u"Left"}},
    {IDC_POS_CENTRE, {u"中央", u"Centre"}},
    {IDC_POS_RIGHT, {u"右", u"Right"}},
    {IDC_POS_CUSTOM_X, {u"カスタム値", u"Custom"}},
    {kUnnamedStatic, {u"X値(縦画面時)", u"X, portrait"}},
    {kUnnamedStatic, {u"X値(横画面時)", u"X, landscape"}},
    {kUnnamedStatic, {u"Y値：", u"Y:"}},
    {IDC_POS_TOP, {u"上のボーダーに合わせる", u"Align to the top"}},
    {IDC_POS_CUSTOM_Y, {u"カスタム値を使用する", u"Custom value"}},
    {kUnnamedStatic, {u"Y値(縦画面時)", u"Y, portrait"}},
    {kUnnamedStatic, {u"Y値(横画面時)", u"Y, landscape"}},
    {IDC_OK, {u"OK", u"OK"}},
};
// The labels X and Y occur twice with the same text and no identifier, so neither tells which
// screen they belong to. Their place does: the second and third unnamed statics follow the
// portrait heading, the fifth and sixth the landscape heading.
inline constexpr CaptionPair kAppointmentPositionPortraitCaptions[] = {
    {kUnnamedStatic, {u"縦画面時の予定表示位置", u"Appointment text, portrait:"}},
    {kUnnamedStatic, {u"X値", u"X"}},
    {kUnnamedStatic, {u"Y値", u"Y"}},
    {kUnnamedStatic, {u"横画面時の予定表示位置", u"Appointment text, landscape:"}},
    {kUnnamedStatic, {u"X値", u"X"}},
    {kUnnamedStatic, {u"Y値", u"Y"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// The Japanese texts equal those of the portrait list; only the two English headings are shorter.
// The lists therefore cannot be merged while the English wording differs, and a change to a
// Japanese text belongs in both.
inline constexpr CaptionPair kAppointmentPositionLandscapeCaptions[] = {
    {kUnnamedStatic, {u"縦画面時の予定表示位置", u"Portrait screen:"}},
    {kUnnamedStatic, {u"X値", u"X"}},
    {kUnnamedStatic, {u"Y値", u"Y"}},
    {kUnnamedStatic, {u"横画面時の予定表示位置", u"Landscape screen:"}},
    {kUnnamedStatic, {u"X値", u"X"}},
    {kUnnamedStatic, {u"Y値", u"Y"}},
    {IDC_OK2, {u"OK", u"OK"}},
};
// Portrait and landscape alike.
inline constexpr CaptionPair kHeightCaptions[] = {
    {kUnnamedStatic, {u"表示エリアの高さ:", u"Display height:"}},
    {IDC_HEIGHT_DEFAULT, {u"デフォルト", u"Default"}},
    {IDC_HEIGHT_CUSTOM, {u"カスタム値を使用する", u"Custom value"}},
    {kUnnamedStatic, {u"高さ", u"Height"}},
    {IDC_OK, {u"OK", u"OK"}},
};

} // namespace caption_rows

// clang-format off
inline constexpr TemplateCaptions kTemplateCaptions[] = {
    {IDD_MONTHS_PORTRAIT, IDD_MONTHS_PORTRAIT_EN, caption_rows::kMonthsCaptions},
    {IDD_MONTHS_LANDSCAPE, IDD_MONTHS_LANDSCAPE_EN, caption_rows::kMonthsCaptions},
    {IDD_LANGUAGE_PORTRAIT, IDD_LANGUAGE_PORTRAIT_EN, caption_rows::kLanguagePortraitCaptions},
    {IDD_LANGUAGE_LANDSCAPE, IDD_LANGUAGE_LANDSCAPE_EN, caption_rows::kLanguageLandscapeCaptions},
    {IDD_MISCELLANEOUS_PORTRAIT, IDD_MISCELLANEOUS_PORTRAIT_EN, caption_rows::kMiscellaneousCaptions},
    {IDD_MISCELLANEOUS_LANDSCAPE, IDD_MISCELLANEOUS_LANDSCAPE_EN, caption_rows::kMiscellaneousCaptions},
    {IDD_DAY_BACKGROUND_PORTRAIT, IDD_DAY_BACKGROUND_PORTRAIT_EN, caption_rows::kDayBackgroundCaptions},
    {IDD_DAY_BACKGROUND_LANDSCAPE, IDD_DAY_BACKGROUND_LANDSCAPE_EN, caption_rows::kDayBackgroundCaptions},
    {IDD_SCHEDULER_PORTRAIT, IDD_SCHEDULER_PORTRAIT_EN, caption_rows::kSchedulerCaptions},
    {IDD_SCHEDULER_LANDSCAPE, IDD_SCHEDULER_LANDSCAPE_EN, caption_rows::kSchedulerCaptions},
    {IDD_ABOUT_PORTRAIT, IDD_ABOUT_PORTRAIT_EN, caption_rows::kAboutPortraitCaptions},
    {IDD_ABOUT_LANDSCAPE, IDD_ABOUT_LANDSCAPE_EN, caption_rows::kAboutLandscapeCaptions},
    {IDD_DAY_COLOURS_PORTRAIT, IDD_DAY_COLOURS_PORTRAIT_EN, caption_rows::kDayColoursPortraitCaptions},
    {IDD_DAY_COLOURS_LANDSCAPE, IDD_DAY_COLOURS_LANDSCAPE_EN, caption_rows::kDayColoursLandscapeCaptions},
    {IDD_CATEGORY_PORTRAIT, IDD_CATEGORY_PORTRAIT_EN, caption_rows::kCategoryCaptions},
    {IDD_CATEGORY_LANDSCAPE, IDD_CATEGORY_LANDSCAPE_EN, caption_rows::kCategoryCaptions},
    {IDD_APPOINTMENT_PORTRAIT, IDD_APPOINTMENT_PORTRAIT_EN, caption_rows::kAppointmentPortraitCaptions},
    {IDD_APPOINTMENT_LANDSCAPE, IDD_APPOINTMENT_LANDSCAPE_EN, caption_rows::kAppointmentLandscapeCaptions},
    {IDD_PAST_DAYS_PORTRAIT, IDD_PAST_DAYS_PORTRAIT_EN, caption_rows::kPastDaysCaptions},
    {IDD_PAST_DAYS_LANDSCAPE, IDD_PAST_DAYS_LANDSCAPE_EN, caption_rows::kPastDaysCaptions},
    {IDD_POSITION_PORTRAIT, IDD_POSITION_PORTRAIT_EN, caption_rows::kPositionPortraitCaptions},
    {IDD_POSITION_LANDSCAPE, IDD_POSITION_LANDSCAPE_EN, caption_rows::kPositionLandscapeCaptions},
    {IDD_APPOINTMENT_POSITION_PORTRAIT, IDD_APPOINTMENT_POSITION_PORTRAIT_EN, caption_rows::kAppointmentPositionPortraitCaptions},
    {IDD_APPOINTMENT_POSITION_LANDSCAPE, IDD_APPOINTMENT_POSITION_LANDSCAPE_EN, caption_rows::kAppointmentPositionLandscapeCaptions},
    {IDD_HEIGHT_PORTRAIT, IDD_HEIGHT_PORTRAIT_EN, caption_rows::kHeightCaptions},
    {IDD_HEIGHT_LANDSCAPE, IDD_HEIGHT_LANDSCAPE_EN, caption_rows::kHeightCaptions},
};
// clang-format on

// The captions of a Japanese template, or null for a template that has none here.
const TemplateCaptions* captionsOfTemplate(uint16_t japaneseTemplate);

// The template that shows a Japanese template's dialog in the language: the English template
// for English, the Japanese template itself for Japanese (and for a template without an English
// one).
uint16_t templateInLanguage(uint16_t japaneseTemplate, InterfaceLanguage language);
