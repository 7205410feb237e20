#pragma once

// Qt's own texts (the entry box's context menu, the buttons of a report) in the language of the
// locale, from Qt's translations where they are installed (Debian's qt6-translations-l10n).
namespace zembrel::platform::qt {

// Loads Qt's translation for the locale's languages, once per application; without one (none
// installed, or an English locale) Qt keeps its English texts.
void loadQtTranslations();

} // namespace zembrel::platform::qt
