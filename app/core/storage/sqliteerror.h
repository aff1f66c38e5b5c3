#pragma once
// The failure of a database statement: SQLite's own (with its extended
// result code), a file of another schema version, a closed database, or a
// row value that does not suit its table.

#include <QString>

#include <stdexcept>

namespace korvo {

class SqliteError : public std::runtime_error {
public:
    explicit SqliteError(const QString &message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString())
        , m_sqliteCode(sqliteCode)
    {
    }
    // SQLite's extended result code; 0 when SQLite did not fail.
    [[nodiscard]] int sqliteCode() const { return m_sqliteCode; }

private:
    int m_sqliteCode;
};

} // namespace korvo
