-- The tables of "Data.dll". The build turns this file and seed.sql into the
-- shipped database; the program itself never creates or alters a table.
--
-- Declared types decide how values read back:
--   INTEGER   whole numbers (Long; automatic numbers are INTEGER PRIMARY KEY AUTOINCREMENT,
--             so a number once given is never given again, even after deletes)
--   DOUBLE    floating-point numbers
--   YESNO     Yes/No, stored as -1 (true) or 0 (false); the database layer
--             stores any other non-zero value written by any statement as -1
--   DATETIME  OLE dates: days since 1899-12-30 as a double, local time
--   TEXT, LONGTEXT  texts kept exactly as written ("0312" keeps its zero,
--             "170.0" stays "170.0"); compared without regard to letter case
-- Column order matters where the program copies or reads columns by position.

CREATE TABLE GroupList (
    GroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);

CREATE TABLE Examer (
    ExamerID INTEGER PRIMARY KEY AUTOINCREMENT,
    GroupID INTEGER,
    Name TEXT COLLATE NOCASE,
    Sex YESNO NOT NULL DEFAULT 0,
    Birthday DATETIME,
    Height TEXT COLLATE NOCASE,
    Weight TEXT COLLATE NOCASE,
    Result TEXT COLLATE NOCASE,
    Telephone TEXT COLLATE NOCASE,
    Mobile TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Company TEXT COLLATE NOCASE,
    Job TEXT COLLATE NOCASE,
    Address TEXT COLLATE NOCASE,
    Remark TEXT COLLATE NOCASE,
    BzY INTEGER,
    BzM INTEGER,
    BzHW TEXT COLLATE NOCASE
);
CREATE INDEX ExamerGroupID ON Examer (GroupID);

CREATE TABLE MeasData (
    MeasID INTEGER PRIMARY KEY AUTOINCREMENT,
    MeasDate DATETIME,
    ExamerID INTEGER,
    MeasValue LONGTEXT,
    Height TEXT COLLATE NOCASE,
    Weight TEXT COLLATE NOCASE
);
CREATE INDEX MeasDataExamerID ON MeasData (ExamerID);

CREATE TABLE SetValue (
    PageHead TEXT,
    PageFoot TEXT,
    IfProg YESNO NOT NULL DEFAULT 0,
    ReportStandard YESNO NOT NULL DEFAULT 0,
    ReportShuoMing YESNO NOT NULL DEFAULT 0,
    IfCanChu YESNO NOT NULL DEFAULT 0,
    MachineLM INTEGER
);

CREATE TABLE ReportList (
    ReportNo TEXT COLLATE NOCASE PRIMARY KEY,
    ReportName TEXT COLLATE NOCASE,
    ShowOrder INTEGER,
    Sex TEXT COLLATE NOCASE,
    IfShow_M YESNO NOT NULL DEFAULT 0,
    IfShow_F YESNO NOT NULL DEFAULT 0,
    IfShow_C YESNO NOT NULL DEFAULT 0
);

CREATE TABLE Product (
    ReportNo TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE,
    System TEXT COLLATE NOCASE,
    Suggest LONGTEXT,
    PRIMARY KEY (ReportNo, Type)
);

-- One table per test system: MeasID, then one value per item in item order.
-- One row per measurement. Rows of deleted measurements stay; measurement
-- numbers are never given twice, so no new measurement meets them.

CREATE TABLE ReportValue01 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE,
    Value14 DOUBLE,
    Value15 DOUBLE
);
CREATE TABLE ReportValue02 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue03 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue04 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue05 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE
);
CREATE TABLE ReportValue06 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue07 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue08 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
-- System 8 holds texts, in five columns.
CREATE TABLE ReportValue09 (
    MeasID INTEGER UNIQUE,
    Value01 TEXT,
    Value02 TEXT,
    Value03 TEXT,
    Value04 TEXT,
    Value05 TEXT
);
CREATE TABLE ReportValue10 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue11 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue12 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE
);
CREATE TABLE ReportValue13 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue14 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue15 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE,
    Value14 DOUBLE,
    Value15 DOUBLE,
    Value16 DOUBLE,
    Value17 DOUBLE,
    Value18 DOUBLE,
    Value19 DOUBLE
);
CREATE TABLE ReportValue16 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE
);
CREATE TABLE ReportValue17 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE
);
CREATE TABLE ReportValue18 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE
);
CREATE TABLE ReportValue19 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE
);
CREATE TABLE ReportValue20 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE
);
CREATE TABLE ReportValue21 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE
);
CREATE TABLE ReportValue22 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue23 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE
);
CREATE TABLE ReportValue24 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE
);
CREATE TABLE ReportValue25 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue26 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE
);
CREATE TABLE ReportValue27 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE
);
CREATE TABLE ReportValue28 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE
);
CREATE TABLE ReportValue29 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE
);
CREATE TABLE ReportValue30 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE
);
CREATE TABLE ReportValue31 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE,
    Value14 DOUBLE
);
CREATE TABLE ReportValue32 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue33 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue34 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue35 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE,
    Value14 DOUBLE,
    Value15 DOUBLE,
    Value16 DOUBLE
);
CREATE TABLE ReportValue36 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE
);
CREATE TABLE ReportValue37 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE
);
CREATE TABLE ReportValue38 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue39 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);
CREATE TABLE ReportValue40 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE
);

-- Body-composition values.
CREATE TABLE ReportValue99 (
    MeasID INTEGER UNIQUE,
    Value01 DOUBLE,
    Value02 DOUBLE,
    Value03 DOUBLE,
    Value04 DOUBLE,
    Value05 DOUBLE,
    Value06 DOUBLE,
    Value07 DOUBLE,
    Value08 DOUBLE,
    Value09 DOUBLE,
    Value10 DOUBLE,
    Value11 DOUBLE,
    Value12 DOUBLE,
    Value13 DOUBLE,
    Value14 DOUBLE,
    Value15 DOUBLE,
    Value16 DOUBLE,
    Value17 DOUBLE,
    Value18 DOUBLE,
    Value19 DOUBLE,
    Value20 DOUBLE,
    Value21 DOUBLE,
    Value22 DOUBLE,
    Value23 DOUBLE,
    Value24 DOUBLE,
    Value25 DOUBLE,
    Value26 DOUBLE,
    Value27 DOUBLE,
    Value28 DOUBLE
);

-- Summary rows, rebuilt per measurement.
CREATE TABLE ReportValueAll (
    MeasID INTEGER,
    ReportNo TEXT COLLATE NOCASE,
    System TEXT COLLATE NOCASE,
    Item TEXT COLLATE NOCASE,
    ValueRange TEXT COLLATE NOCASE,
    Value DOUBLE,
    ValueResult TEXT COLLATE NOCASE,
    Type TEXT COLLATE NOCASE
);
CREATE INDEX ReportValueAllMeasID ON ReportValueAll (MeasID);

