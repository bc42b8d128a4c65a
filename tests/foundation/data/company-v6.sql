-- What version 6 added to a company data file of version 5: who runs a task that one counter at
-- a time may run (an export), and since when.

CREATE TABLE RunLock (
    name VARCHAR(40),
    holder VARCHAR(200),
    since VARCHAR(20)
);
