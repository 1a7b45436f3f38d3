#include "core/Session.h"
#include "platform/db/Connection.h"
#include <QFileInfo>

QString clsPerm::Key() const
{
    return UserPermCache::Key(UserID, MsgID);
}

bool clsPerm::IsValidOper(long oper) const
{
    if (oper < 1 || oper > PermString.size())
        return false;
    return PermString.at(int(oper - 1)) == QLatin1Char('A');
}

bool clsPerm::IsValidRpt(long id) const
{
    return PermString.contains(QLatin1Char('|') + QString::number(id) + QLatin1Char('|'));
}

bool clsPerm::IsValidOperByKey(const QString& key) const
{
    bool ok = false;
    const long oper = key.mid(1).toLong(&ok);
    return ok && IsValidOper(oper);
}

QString UserPermCache::Key(long userID, long objID)
{
    return QString::number(userID) + QLatin1Char('K') + QString::number(objID);
}

void UserPermCache::Clear()
{
    m_items.clear();
    m_permUserID = 0;
    m_ckList.clear();
    m_ckNone = false;
    m_loadFailed = false;
}

bool UserPermCache::Add(const clsPerm& perm)
{
    const QString key = perm.Key();
    if (m_items.contains(key))
        return false;
    m_items.insert(key, perm);
    return true;
}

const clsPerm* UserPermCache::Find(long userID, long objID) const
{
    return Find(Key(userID, objID));
}

const clsPerm* UserPermCache::Find(const QString& key) const
{
    auto it = m_items.constFind(key);
    return it == m_items.constEnd() ? nullptr : &it.value();
}

clsPerm* UserPermCache::FindMutable(const QString& key)
{
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : &it.value();
}

Session::Session() = default;
Session::~Session() = default;

QString Session::DisplayName() const
{
    if (!m_setName.isEmpty())
        return m_setName;
    if (!m_db)
        return {};
    return m_db->Kind() == db::KindServer ? m_db->DBName() : QFileInfo(m_db->Source()).completeBaseName();
}

void Session::SetSetName(const QString& name)
{
    if (name == m_setName)
        return;
    m_setName = name;
    emit SetNameChanged();
}

void Session::LogIn(const LoginIdentity& who)
{
    m_user = who;
    m_user.LoggedIn = true;
    emit UserChanged();
}

void Session::LogOut()
{
    m_user.LoggedIn = false;
    emit UserChanged();
}

void Session::AnnounceOpened()
{
    emit SetOpened();
}

void Session::CloseSet()
{
    if (!m_db)
        return;
    m_db->Close();
    m_db.reset();
    emit SetClosed();
}

void Session::Reset()
{
    if (m_db)
        m_db->Close();
    m_db.reset();
    m_user = LoginIdentity();
    m_perms.Clear();
    m_version = DataVersionValues();
    m_setName.clear();
}

Session& CurrentSession()
{
    static Session s;
    return s;
}

db::Connection* gDbAdo() { return CurrentSession().Db(); }
std::unique_ptr<db::Connection>& gDbAdoRef() { return CurrentSession().DbRef(); }
void CloseDbAdo() { CurrentSession().CloseSet(); }
LoginIdentity& LoginUser() { return CurrentSession().User(); }
UserPermCache& UserPerms() { return CurrentSession().Perms(); }
DataVersionValues& DataVersion() { return CurrentSession().Version(); }
