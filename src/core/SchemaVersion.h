#pragma once

// The version of the database schema this program writes and reads, kept in
// PRAGMA user_version of both files. Version 2 keys the register by bank code
// and branch number.
inline constexpr int kSchemaVersion = 2;
