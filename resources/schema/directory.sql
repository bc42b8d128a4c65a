-- The company directory: one row per company and the path of its data file.
CREATE TABLE DRCOMP (
    code INT NOT NULL PRIMARY KEY,
    NAME VARCHAR(50),
    ADD1 VARCHAR(50),
    ADD2 VARCHAR(50),
    ADD3 VARCHAR(50),
    telephone VARCHAR(20),
    GST_NO VARCHAR(20),
    St_Date DATE,
    Ed_Date DATE,
    DIRNAME VARCHAR(255)
);
