#pragma once
// Qt's own texts (the standard buttons of message boxes and button boxes, the
// file and colour dialogs, the context menus of text boxes) in the interface
// language: Chinese, or English while the second caption set is switched on.
//
// The translation files are Qt's "qtbase_<language>.qm": taken from the
// folder "translations" of the program folder when the build put them there,
// otherwise from Qt's own translations folder of the system (Debian package
// qt6-translations-l10n). A missing file leaves Qt's built-in English texts;
// nothing is shown or logged.
#include <QString>

// True while the interface shows the second caption set (LanKind and LanMul
// of SysInfo.ini both 1).
bool SecondLanguageOn();

// "en" while the second caption set is on, "zh_CN" otherwise.
QString InterfaceLocale();

// Installs Qt's translations for a language ("zh_CN", "en"), replacing the
// ones this call installed before. Returns the file loaded, empty when none
// was found. Needs the application object.
QString InstallQtTranslations(const QString& locale);

// The same for the interface language of the settings (InterfaceLocale).
QString InstallQtTranslations();

// Where the translation file of a language is found; empty when nowhere.
QString QtTranslationFile(const QString& locale);
