-- The bills every report test reads: one evening (5 March 2024) and the morning after.
--   101 cash, taxed and untaxed items; changed at 21:30 (it was 112.50 before)
--   102 cash, 10 % discount allowed by the manager
--   103 credit (Sharma Traders), 5 % add-on, two receipts (100 + 50), 70.00 still due;
--       changed on the 6th (it was 110.00 before)
--   104 credit (Verma & Sons), no tax at all, paid in full by one receipt
--   105 credit (3 Star Caterers), 10 % discount, nothing received
--   106 cash, on the 6th
--   107 cash, Saturday the 2nd, one line without a sales tax entered
--   Deleted: 90 of 20 February and 108 of the 5th, both deleted on the 5th
--   Printed: 101 twice, 102 and 103 once on the 5th (103 again on the 6th), 104 on the 4th
INSERT INTO itmgrp (gcode, gname) VALUES (1, 'Beverages'), (2, 'Food');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES
    (1, 'Tea', 1, 50, 1, 'Cup'), (2, 'Dosa', 2, 60, 0, 'Plate');
INSERT INTO tabmast (tcode, tno) VALUES (1, 'T1'), (2, 'T2'), (3, 'T3');
INSERT INTO customer (cucode, cuname) VALUES
    (1, 'Sharma Traders'), (2, 'Verma & Sons'), (3, '3 Star Caterers');

INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, amount, amount1,
                  stax, disc, discper, addamt, addper, ref1) VALUES
    (101, '2024-03-05', '19:00:00', 2, 0, 1, 1, 2, 50, 0, 100, 5, 0, 0, 0, 0, ''),
    (101, '2024-03-05', '19:00:00', 2, 0, 1, 2, 1, 60, 60, 0, 0, 0, 0, 0, 0, ''),
    (102, '2024-03-05', '20:30:00', 4, 0, 2, 1, 1, 100, 0, 100, 4.5, 10, 10, 0, 0, 'Manager'),
    (102, '2024-03-05', '20:30:00', 4, 0, 2, 2, 1, 50, 50, 0, 0, 5, 10, 0, 0, 'Manager'),
    (103, '2024-03-05', '13:15:00', 3, 1, 3, 1, 2, 100, 0, 200, 10, 0, 0, 10, 5, ''),
    (104, '2024-03-05', '21:00:00', 1, 2, 1, 2, 3, 40, 120, 0, 0, 0, 0, 0, 0, ''),
    (105, '2024-03-05', '22:10:00', 5, 3, 2, 1, 1, 200, 0, 200, 9, 20, 10, 0, 0, 'Owner'),
    (106, '2024-03-06', '12:00:00', 1, 0, 3, 2, 1, 80, 80, 0, 0, 0, 0, 0, 0, ''),
    (107, '2024-03-02', '12:30:00', 2, 0, 3, 1, 1, 50, 0, 50, NULL, 0, 0, 0, 0, ''),
    (107, '2024-03-02', '12:30:00', 2, 0, 3, 2, 1, 60, 60, 0, 0, 0, 0, 0, 0, '');

INSERT INTO delbill (bcode, billno, bdate, persons, tabno, item, qty, rate, amount, amount1, stax,
                     disc, discper, addamt, addper, "user", ddate, dtime) VALUES
    (1, 90, '2024-02-20', 2, 2, 1, 1, 50, 0, 50, 2.5, 0, 0, 0, 0, 'ORVAN', '2024-03-05',
     '22:30:00'),
    (2, 90, '2024-02-20', 2, 2, 2, 2, 60, 120, 0, 0, 0, 0, 0, 0, 'ORVAN', '2024-03-05',
     '22:30:00'),
    (3, 108, '2024-03-05', 1, 1, 1, 1, 50, 0, 50, 2.5, 0, 0, 0, 0, 'ORVAN', '2024-03-05',
     '22:40:00');

INSERT INTO InvoicePrintRep (PDate, PTime, USID, Location, Mode, RegNo) VALUES
    ('2024-03-05', '19:05:00', 'ORVAN', 0, 0, 101),
    ('2024-03-05', '19:40:00', 'ORVAN', 0, 0, 101),
    ('2024-03-05', '20:35:00', 'ORVAN', 0, 0, 102),
    ('2024-03-05', '13:20:00', 'ORVAN', 0, 0, 103),
    ('2024-03-06', '09:05:00', 'ORVAN', 0, 0, 103),
    ('2024-03-04', '21:00:00', 'ORVAN', 0, 0, 104);

INSERT INTO rcpt (rcode, rcptno, rcptdt, rcpttm, customer, debtor, amount, remark, regno) VALUES
    (1, 0, '2024-03-06', '10:00', 0, 1, 100, '', 103),
    (2, 0, '2024-03-07', '10:00', 0, 1, 50, '', 103),
    (3, 0, '2024-03-06', '11:00', 0, 2, 120, '', 104);
INSERT INTO rcpt1 (rcode, rcptno, regno, amount) VALUES
    (1, 103, 103, 100), (2, 103, 103, 50), (3, 104, 104, 120);

INSERT INTO modibill (billno, bdate, persons, tabno, customer, ref, item, qty, rate, amount,
                      amount1, stax, disc, discper, addamt, addper, "user", ddate, dtime) VALUES
    (101, '2024-03-05', 2, 1, 0, '', 1, 1, 50, 0, 50, 2.5, 0, 0, 0, 0, 'ORVAN', '2024-03-05',
     '21:30:00'),
    (101, '2024-03-05', 2, 1, 0, '', 2, 1, 60, 60, 0, 0, 0, 0, 0, 0, 'ORVAN', '2024-03-05',
     '21:30:00'),
    (103, '2024-03-05', 3, 3, 1, '', 1, 1, 100, 0, 100, 5, 0, 0, 5, 5, 'ORVAN', '2024-03-06',
     '09:00:00');
