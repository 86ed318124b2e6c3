// Holds the write lock of a database file as another program would: takes it, says "ok" on stdout,
// and keeps it until a line (or the end) arrives on stdin. Usage: segura_banco FILE
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "segura_banco: " << sqlite3_errmsg(db) << "\n";
        return 1;
    }
    std::cout << "ok" << std::endl;
    std::string linha;
    std::getline(std::cin, linha);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
