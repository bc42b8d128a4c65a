-- A small sample for the demo company, so that a newcomer can bill a table at once.
INSERT INTO itmgrp (gcode, gname) VALUES (1, 'Starters');
INSERT INTO itmgrp (gcode, gname) VALUES (2, 'Main Course');
INSERT INTO itmgrp (gcode, gname) VALUES (3, 'Breads');
INSERT INTO itmgrp (gcode, gname) VALUES (4, 'Beverages');

-- stax 1: the item bears sales tax; 0: it does not.
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (1, 'Tomato Soup', 1, 60, 1, 'Bowl');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (2, 'Paneer Tikka', 1, 180, 1, 'Plate');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (3, 'Chicken 65', 1, 220, 1, 'Plate');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (4, 'Dal Makhani', 2, 160, 1, 'Bowl');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (5, 'Butter Chicken', 2, 280, 1, 'Bowl');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (6, 'Veg Biryani', 2, 200, 1, 'Plate');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (7, 'Plain Rice', 2, 90, 0, 'Plate');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (8, 'Butter Naan', 3, 40, 0, 'Piece');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (9, 'Tandoori Roti', 3, 25, 0, 'Piece');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (10, 'Masala Tea', 4, 30, 0, 'Cup');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (11, 'Fresh Lime Soda', 4, 70, 1, 'Glass');
INSERT INTO itmmast (icode, iname, igroup, rate, stax, unit) VALUES (12, 'Mineral Water', 4, 20, 0, 'Bottle');

-- Table names of three characters are hotel rooms; these are all restaurant tables.
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (1, 'T1', 'Window', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (2, 'T2', '', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (3, 'T3', '', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (4, 'T4', '', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (5, 'T5', 'Family', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (6, 'T6', 'Family', 0, 0, 0);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (7, 'T7', 'Garden', 0, 0, 5);
INSERT INTO tabmast (tcode, tno, remark, flag, persons, disc) VALUES (8, 'T8', 'Garden', 0, 0, 5);

INSERT INTO customer (cucode, cuname, addr, addr1, phone, email, discperc, LedgraCode)
VALUES (1, 'Sharma Traders', '12 Market Road', 'Pune', '020 2555 0101', 'accounts@sharma.example', 10, 0);
INSERT INTO customer (cucode, cuname, addr, addr1, phone, email, discperc, LedgraCode)
VALUES (2, 'ROOM SERVICE', '', '', '', '', 0, 0);
