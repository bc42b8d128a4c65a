-- A company data file's schema as version 4 wrote it, before the schema became definitions:
-- the tests compare a file made from it with one made now, and upgrade an older one.

CREATE TABLE bill (
    bcode INTEGER PRIMARY KEY AUTOINCREMENT,
    billno INTEGER,
    bdate DATE,
    btime TIME,
    persons INTEGER,
    customer INTEGER DEFAULT 0,
    tabno INTEGER,
    item INTEGER,
    qty REAL DEFAULT 0,
    rate REAL DEFAULT 0,
    amount REAL DEFAULT 0,
    amount1 REAL DEFAULT 0,
    stax REAL DEFAULT 0,
    disc REAL DEFAULT 0,
    discper REAL DEFAULT 0,
    addamt REAL DEFAULT 0,
    addper REAL DEFAULT 0,
    ref VARCHAR(50),
    ttime VARCHAR(20),
    ref1 VARCHAR(50),
    KOTNo VARCHAR(50),
    PostedStayra INTEGER DEFAULT 0,
    Posted INTEGER DEFAULT 0
);

-- One row per bill number ever given: the amount the guest is charged (the bill's net rounded
-- to a whole number) and its round-off, both as the billing library works them out when it
-- writes the bill's rows; deleted 1 once the bill is deleted (the number stays given). The key
-- makes a bill number unique whichever counter takes it.
CREATE TABLE billhead (
    billno INTEGER NOT NULL UNIQUE,
    charged REAL DEFAULT 0,
    roundoff REAL DEFAULT 0,
    deleted INTEGER DEFAULT 0
);

CREATE TABLE bill1 (
    bcode INTEGER PRIMARY KEY AUTOINCREMENT,
    tabno INTEGER,
    item INTEGER,
    qty REAL DEFAULT 0,
    rate REAL DEFAULT 0,
    KOTNo VARCHAR(50)
);

CREATE TABLE tabmast (
    tcode INT NOT NULL PRIMARY KEY,
    tno VARCHAR(10),
    remark VARCHAR(50),
    flag INTEGER DEFAULT 0,
    persons INTEGER DEFAULT 0,
    ttime VARCHAR(20),
    disc REAL DEFAULT 0
);

CREATE TABLE itmmast (
    icode INT NOT NULL PRIMARY KEY,
    iname VARCHAR(50),
    igroup INTEGER,
    rate REAL DEFAULT 0,
    stax INTEGER DEFAULT 0,
    unit VARCHAR(10)
);

CREATE TABLE itmgrp (
    gcode INT NOT NULL PRIMARY KEY,
    gname VARCHAR(50)
);

CREATE TABLE customer (
    cucode INT NOT NULL PRIMARY KEY,
    cuname VARCHAR(50),
    addr VARCHAR(50),
    addr1 VARCHAR(50),
    phone VARCHAR(20),
    email VARCHAR(50),
    discperc REAL DEFAULT 0,
    LedgraCode INTEGER DEFAULT 0
);

CREATE TABLE delbill (
    bcode INTEGER,
    billno INTEGER,
    bdate DATE,
    persons INTEGER,
    tabno INTEGER,
    item INTEGER,
    qty REAL,
    rate REAL,
    amount REAL,
    amount1 REAL,
    stax REAL,
    disc REAL,
    discper REAL,
    addamt REAL,
    addper REAL,
    [user] VARCHAR(50),
    ddate DATE,
    dtime TIME
);

CREATE TABLE modibill (
    billno INTEGER,
    bdate DATE,
    persons INTEGER,
    tabno INTEGER,
    customer INTEGER,
    ref VARCHAR(50),
    item INTEGER,
    qty REAL,
    rate REAL,
    amount REAL,
    amount1 REAL,
    stax REAL,
    disc REAL,
    discper REAL,
    addamt REAL,
    addper REAL,
    [user] VARCHAR(50),
    ddate DATE,
    dtime TIME
);

CREATE TABLE rcpt (
    rcode INTEGER,
    rcptno INTEGER,
    rcptdt DATE,
    rcpttm VARCHAR(20),
    customer INTEGER,
    debtor INTEGER,
    amount REAL DEFAULT 0,
    remark VARCHAR(100),
    regno INTEGER,
    cname VARCHAR(50)
);

CREATE TABLE rcpt1 (
    rref INTEGER PRIMARY KEY AUTOINCREMENT,
    rcode INTEGER,
    rcptno INTEGER,
    regno INTEGER,
    amount REAL DEFAULT 0
);

CREATE TABLE DocCounter (
    DocType VARCHAR(20),
    Counter INTEGER DEFAULT 0
);

CREATE TABLE InvoicePrintRep (
    PDate DATE,
    PTime TIME,
    USID VARCHAR(50),
    Location INTEGER,
    Mode INTEGER,
    RegNo INTEGER
);

CREATE TABLE dname (
    dday INTEGER,
    dname VARCHAR(20)
);

CREATE TABLE tmpledgra (
    tdate DATE,
    cbaccount INTEGER,
    account INTEGER,
    amount REAL,
    dr_cr VARCHAR(2),
    recno INTEGER,
    vouch_no VARCHAR(20),
    bnarrat VARCHAR(255)
);

-- The exports to Ledgra: one row per export, written before Ledgra's own file takes it
-- (posted 0) and marked once it has (posted 1), so that a period goes to Ledgra only once.
CREATE TABLE LedgraBatch (
    batch INTEGER PRIMARY KEY AUTOINCREMENT,
    datefrom DATE,
    dateto DATE,
    recno INTEGER,
    vouch_no VARCHAR(20),
    vouchno INTEGER,
    lines INTEGER,
    posted INTEGER DEFAULT 0,
    made VARCHAR(20)
);

-- The master codes are primary keys and so indexed already.
CREATE INDEX idx_bill_billno ON bill(billno);
CREATE INDEX idx_bill_bdate ON bill(bdate);
CREATE INDEX idx_bill1_tabno ON bill1(tabno);
CREATE INDEX idx_rcpt_rcode ON rcpt(rcode);
CREATE INDEX idx_rcpt1_rcode ON rcpt1(rcode);
CREATE INDEX idx_rcpt1_regno ON rcpt1(regno);
CREATE INDEX idx_itmmast_iname ON itmmast(iname);
CREATE INDEX idx_modibill_billno ON modibill(billno);
CREATE INDEX idx_delbill_billno ON delbill(billno);
-- The bill-wise reports sum a period's lines per bill in this order, so they need no sort.
CREATE INDEX idx_bill_billhead ON bill(bdate, billno, btime, persons, tabno, customer, ref1);
-- Daily Sale with Modified Bills looks for the bills changed in a period.
CREATE INDEX idx_modibill_ddate ON modibill(ddate);

-- One row per bill. The header values come from the bill's first line, so that a bill whose
-- lines disagree still shows one consistent header. The bill's amount is the amount charged,
-- with its round-off; sums are rounded to the four places amounts are kept with.
CREATE VIEW vwbill AS
SELECT b.billno AS billno, b.bdate AS bdate, b.btime AS btime, b.persons AS persons,
       b.tabno AS tabno, b.customer AS customer,
       h.charged AS BillAmount, s.tottax AS tottax, s.Totdisc AS Totdisc,
       s.totaddamt AS totaddamt, h.roundoff AS roundoff
FROM bill b
JOIN (SELECT billno, min(bcode) AS firstline,
             round(total(stax), 4) AS tottax,
             round(total(disc), 4) AS Totdisc,
             round(total(addamt), 4) AS totaddamt
      FROM bill GROUP BY billno) s ON b.bcode = s.firstline
JOIN billhead h ON h.billno = s.billno;

-- One row per bill version kept by a correction: the lines saved by one user at one moment.
-- The audit copy keeps no time of the bill, so it is the bill's own.
CREATE VIEW vwmodibill AS
SELECT m.billno AS billno, min(m.bdate) AS bdate,
       (SELECT min(b.btime) FROM bill b WHERE b.billno = m.billno) AS btime,
       min(m.persons) AS persons, min(m.tabno) AS tabno, min(m.customer) AS customer,
       round(total(m.amount) + total(m.amount1) + total(m.stax) - total(m.disc)
             + total(m.addamt), 4) AS modiBillAmount,
       round(total(m.stax), 4) AS tottax,
       round(total(m.disc), 4) AS Totdisc,
       round(total(m.addamt), 4) AS totaddamt,
       m.[user] AS [user], m.ddate AS ddate, m.dtime AS dtime
FROM modibill m
GROUP BY m.billno, m.[user], m.ddate, m.dtime;

-- One row per credit bill with what is still due on it.
CREATE VIEW PendingBills AS
SELECT v.billno AS BillNo, v.customer AS Customer,
       round(v.BillAmount - (SELECT total(r.amount) FROM rcpt1 r WHERE r.regno = v.billno), 4)
           AS xDueAmount
FROM vwbill v
WHERE v.customer <> 0;
