-- Rows the program needs to work; each is added only when missing.

-- Code 0 is the cash account: cash bills join to it like credit bills to their customer.
INSERT INTO customer (cucode, cuname, discperc, LedgraCode)
SELECT 0, 'Cash', 0, 0 WHERE NOT EXISTS (SELECT 1 FROM customer WHERE cucode = 0);

INSERT INTO DocCounter (DocType, Counter)
SELECT 'RECEIPT', 0 WHERE NOT EXISTS (SELECT 1 FROM DocCounter WHERE DocType = 'RECEIPT');

INSERT INTO dname (dday, dname) SELECT 1, 'Sunday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 1);
INSERT INTO dname (dday, dname) SELECT 2, 'Monday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 2);
INSERT INTO dname (dday, dname) SELECT 3, 'Tuesday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 3);
INSERT INTO dname (dday, dname) SELECT 4, 'Wednesday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 4);
INSERT INTO dname (dday, dname) SELECT 5, 'Thursday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 5);
INSERT INTO dname (dday, dname) SELECT 6, 'Friday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 6);
INSERT INTO dname (dday, dname) SELECT 7, 'Saturday' WHERE NOT EXISTS (SELECT 1 FROM dname WHERE dday = 7);
