#pragma once
// The printing system behind the printer selection of core/Printers.h: the
// installed printers, print jobs on the program's default printer, and the
// combo boxes of printers, fonts and type sizes.
#include <QString>

class QPrinter;
class clsPrint;
namespace forms { class ComboBox; }

// Makes the installed printers (QPrinterInfo) the default printer platform.
void UseInstalledPrinters();
// Gives a print job the program's default printer (the chosen one, or the
// system default when none is chosen). False when there is no printer at all.
bool ApplyJobPrinter(QPrinter& printer);

// Fills the combo box with all printers and selects the default one.
void LoadCmbPrint(clsPrint& p, forms::ComboBox* cmbBox);
// Fills the combo box from a list of names each ended by a zero character;
// blank entries are skipped; the current printer of p becomes the selection.
void ParseComboxEx(clsPrint& p, forms::ComboBox* cmbBox, const QString& buffer);

// Appends every screen font name, then shows "宋体" as the box's text.
void LoadCmbFontNames(forms::ComboBox* cmbBox);
// Appends the Chinese type sizes "初号" .. "小六", "8", "9" and 10 to 36 in
// steps of 2, each with its size in quarter points as item data, and selects
// position 11 ("小五").
void LoadCmbFontSize(forms::ComboBox* cmbBox);
