#pragma once
// Qt's own texts (standard buttons, the file dialog, the progress window's Cancel) in the language
// the dialog chose: Qt's German translations when the dialog speaks German, Qt's built-in English
// otherwise.

namespace pendrel::qt {

// Needs a QApplication; a later call replaces the choice of an earlier one. Returns false when
// German was asked for and Qt's German translations are not installed (Qt then stays English).
bool UseQtTranslations(bool german);

}  // namespace pendrel::qt
