#pragma once
// The per-user store of keys and typed values that stands where the desktop's
// registry would: one text file (registry.ini in the user's configuration
// folder, or the file named by VELBO_REGISTRY_FILE, or by SetStoreFile).
// Keys form a tree of backslash-separated paths under a root (hive), compared
// without regard to case; each key holds named values of type REG_SZ (text),
// REG_DWORD (32-bit integer) or REG_BINARY (bytes). Every call looks at the
// file (an unchanged file is not parsed again, KeptFile.h) and every change
// writes it back at once, so there is nothing to flush.
//
// The calls follow the classic shape: open or create a key to get a handle,
// query or set values on the handle, close it. All of them return false when
// the key or value is not there or the step fails; none of them raises.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace rt::reg {

using HKEY = quintptr;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

enum ValueType : int { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// The file the store lives in. An empty path restores the default
// (VELBO_REGISTRY_FILE, else <config>/velbo/registry.ini).
QString StoreFile();
void SetStoreFile(const QString& path);

// Opens an existing key below parent (a hive or an open handle); "" opens parent itself.
bool OpenKey(HKEY parent, const QString& subKey, HKEY* result);
// Opens the key, creating it and its missing parents.
bool CreateKey(HKEY parent, const QString& subKey, HKEY* result);
void CloseKey(HKEY key);

// Type and size of a value: for REG_SZ the byte count of its text in code
// page 936, without a terminating zero; REG_DWORD 4; REG_BINARY the byte count.
bool QueryValueInfo(HKEY key, const QString& valueName, int* type, int* bytes);
bool QueryString(HKEY key, const QString& valueName, QString* text);  // REG_SZ only
bool QueryDword(HKEY key, const QString& valueName, qint32* value);   // REG_DWORD only
bool QueryBinary(HKEY key, const QString& valueName, QByteArray* bytes); // REG_BINARY only

bool SetString(HKEY key, const QString& valueName, const QString& text);
bool SetDword(HKEY key, const QString& valueName, qint32 value);
bool SetBinary(HKEY key, const QString& valueName, const QByteArray& bytes);
bool DeleteValue(HKEY key, const QString& valueName);

// Deletes one key below parent; fails while the key has subkeys.
bool DeleteKey(HKEY parent, const QString& subKey);
// Name of the subkey at an index (in name order); false past the last.
bool EnumKey(HKEY key, int index, QString* name);

} // namespace rt::reg
