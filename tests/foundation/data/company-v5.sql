-- What version 5 added to a company data file of version 4: the kitchen's stations, the station
-- of each item group, and the kitchen tickets with what each table's kitchen has been told.

ALTER TABLE itmgrp ADD COLUMN station INTEGER DEFAULT 0;

CREATE TABLE station (
    scode INT NOT NULL PRIMARY KEY,
    sname VARCHAR(50),
    printer VARCHAR(255),
    paper INTEGER DEFAULT 80
);

CREATE TABLE kot (
    kotid INTEGER PRIMARY KEY AUTOINCREMENT,
    kotno INTEGER,
    tabno INTEGER,
    tname VARCHAR(10),
    station INTEGER,
    persons INTEGER DEFAULT 0,
    cashier VARCHAR(50),
    kdate DATE,
    ktime TIME,
    reprint INTEGER DEFAULT 0,
    status INTEGER DEFAULT 0,
    tries INTEGER DEFAULT 0,
    tried VARCHAR(20),
    error VARCHAR(255)
);
CREATE INDEX idx_kot_status ON kot(status);
CREATE INDEX idx_kot_tabno ON kot(tabno, station);

CREATE TABLE kotline (
    klid INTEGER PRIMARY KEY AUTOINCREMENT,
    kotid INTEGER,
    item INTEGER,
    iname VARCHAR(50),
    qty REAL DEFAULT 0,
    void INTEGER DEFAULT 0
);
CREATE INDEX idx_kotline_kotid ON kotline(kotid);

CREATE TABLE kotsent (
    ksid INTEGER PRIMARY KEY AUTOINCREMENT,
    tabno INTEGER,
    line INTEGER,
    item INTEGER,
    station INTEGER,
    qty REAL DEFAULT 0
);
CREATE INDEX idx_kotsent_tabno ON kotsent(tabno);
