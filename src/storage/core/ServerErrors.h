#pragma once

// The program's own numbers for what goes wrong between a counter and its database server, shown
// before the message as the engine's numbers are.
namespace ServerErrors {

constexpr int BadAddress = 20701;  // the Data Source Name is no usable server address
constexpr int CannotReach = 20702; // no answer, or no driver for the server
constexpr int Refused = 20703;     // the server answered and refused the user
constexpr int NoCompany = 20704;   // the database holds no company of this program
constexpr int Foreign = 20705;     // the database holds another program's tables
constexpr int Newer = 20706;       // the company was made by a newer version of the program
constexpr int CannotWrite = 20707; // the user may not change (or, to read, read) every table
constexpr int NotEmpty = 20708;    // a company is to be made where data already is
constexpr int Statement = 20709;   // the server refused a statement (its SQLSTATE is kept)
constexpr int Archive = 20710;     // pg_dump or pg_restore is missing, failed or was stopped
constexpr int NotCurrent = 20711;  // a data file to copy is of another version than the program
constexpr int BadValue = 20712;    // a value of a data file that the server's column cannot hold
constexpr int CopyDiffers = 20713; // a copy's rows or amounts differ from the data file's
constexpr int NoPassword = 20714;  // the server wants a password it was not given, or refused it
// The connection broke (the server stopped or restarted, the network failed), or the server does
// not answer again yet; the program opens it again by itself.
constexpr int ConnectionLost = 20715;

} // namespace ServerErrors
