#pragma once
// A transaction kept whole or not at all (a bill's save) on a connection.
//
// BeginWholeTrans begins a level as Connection::BeginTrans does (inside a
// transaction, a savepoint), and it ends with CommitTrans or RollbackTrans
// as any level does. Inside it the connection sets no savepoints of its
// own, which on the server saves a round of statements for every level:
//   - a level that BeginTrans begins inside it is a part of it, not a
//     savepoint: committing the part only ends it; its work cannot be taken
//     back alone, so rolling it back (or committing it after a failed
//     statement) fails the level it stands in, as a failed statement
//     would, and the whole transaction can then only be rolled back;
//   - a BeginWholeTrans inside it is a savepoint again (a nested bill
//     operation whose failure the caller goes on after);
//   - the engine's guard of a kept read that another session's change of
//     its tables would refuse goes too: such a read fails the transaction
//     (with a reason that says so; the next try prepares it again).
// TryExecute and a record set's TryUpdate keep their own savepoint: their
// caller goes on after a refusal. Everything else is as Connection.h tells.
namespace db {

class Connection;

bool BeginWholeTrans(Connection& c);

// A transaction kept whole for the life of the guard (inside a transaction,
// a savepoint): rolls back unless Commit() was called.
class WholeTransaction {
public:
    explicit WholeTransaction(Connection& c);
    ~WholeTransaction();
    bool Commit();
    WholeTransaction(const WholeTransaction&) = delete;
    WholeTransaction& operator=(const WholeTransaction&) = delete;

private:
    Connection& m_conn;
    bool m_active = false;
};

// Whether the innermost level of c's transaction is kept whole (begun by
// BeginWholeTrans, or a part of such a level).
bool InWholeTrans(const Connection& c);

} // namespace db
