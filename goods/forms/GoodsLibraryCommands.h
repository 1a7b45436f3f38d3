#pragma once
// The goods form's goods library commands of its group tool bar: "打开"
// (browse a goods file in the form), "另存为商品库" (write the library to a
// goods file) and "导入商品库" (replace the library by a goods file's, for an
// administrator). The work is goods/rules/GoodsLibrary.h, all or nothing;
// here are the dialogs, the pointer and what the operator is told.
#include <QString>
#include <memory>

namespace db { class Connection; }

// What the commands ask of the goods form.
class GoodsLibraryHost {
public:
    virtual ~GoodsLibraryHost() = default;
    // The form's database connection: the account set's, or the goods file
    // being browsed.
    virtual db::Connection* LibraryDb() = 0;
    // Browsing a goods file: the form takes its connection and reloads its
    // group tree from it.
    virtual void BrowseLibrary(std::unique_ptr<db::Connection> file) = 0;
};

// "打开": the open dialog of kind "mtl" in the data folder; a goods file
// opens into the form; a file that is none is told and changes nothing; a
// cancelled dialog does nothing. True when the form browses the file.
bool ProcOpenDBFile(GoodsLibraryHost& host);

// "另存为商品库": the save dialog of kind "mtl" proposing 导出商品库.mtl in the
// output folder; "保存成功!" or the reason it failed (the file then holds what
// it held). A cancelled dialog does nothing. True when saved.
bool ProcSaveDBFile(GoodsLibraryHost& host);

// "导入商品库": refused without right 1 on both objects 1073 and 1249; the
// open dialog of kind "mtl" in the output folder; "导入成功，请退出该界面后，再
// 重新开启！" or the reason it failed (the library is then as it was). A
// cancelled dialog or a missing file does nothing. True when imported.
bool ProcImpMtlFile(GoodsLibraryHost& host);
