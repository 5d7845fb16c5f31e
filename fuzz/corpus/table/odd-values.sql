CREATE TABLE "qlm4dx freq" (ascii, freq, "Channel Id", lock_out, extra);
INSERT INTO "qlm4dx freq" VALUES ('12', 27.405, NULL, 'yes', x'00'), (1.5, 'it''s', 'x', 2, 1), (70000, '', '', NULL, NULL);
