-- Seed rows of the main database: sequences, code types, population-range
-- groups, the menu entries of the main window, and the group and user
-- ADMIN (initial password "admin", stored as an Argon2id hash).

INSERT INTO ZEV_SEQUENCE (SEQ_NAME, LAST_VALUE) VALUES
    ('ZEV_KUL_S_CT', 0);

-- Code types of the code lists (their codes are in the master database).
INSERT INTO ParameterTypeMaster (CodeType, Description) VALUES
    ('02', 'Reserved code list 02'),
    ('2', 'Working status / closure advice'),
    ('3', 'ZEV regional office'),
    ('4', 'Reserved code list 4'),
    ('5', 'Reserved code list 5'),
    ('6', 'Census group of a centre'),
    ('7', 'Population group'),
    ('8', 'Nature of business'),
    ('9', 'Authorised-dealer category'),
    ('10', 'Central government business'),
    ('12', 'State government business (treasury/sub-treasury)'),
    ('13', 'Currency chest type'),
    ('14', 'Reserved code list 14'),
    ('15', 'Reserved code list 15'),
    ('17', 'Technological status'),
    ('18', 'Communication facilities'),
    ('19', 'Type of area of the currency chest'),
    ('23', 'Reserved code list 23'),
    ('24', 'Reserved code list 24'),
    ('25', 'Reserved code list 25'),
    ('50', 'Branch type'),
    ('51', 'Business status'),
    ('55', 'Reserved code list 55'),
    ('56', 'Reserved code list 56'),
    ('57', 'Reserved code list 57'),
    ('60', 'Reserved code list 60'),
    ('70', 'Business status type');

-- Population-range groups (limits inclusive) and their population groups
-- (code type 7: 1 rural, 2 semi-urban, 3 urban, 4 metropolitan).
INSERT INTO ZEV_KUL_M_POP_RNG_GRP (POP_RNG_GRP_CD, POP_RNG_GRP_POP_LW_LMT, POP_RNG_GRP_POP_UP_LMT,
                                   POP_RNG_GRP_POP_GRP_CD, CreatedId, CreatedDateTime) VALUES
    (1,       0,      4999, 1, 'ADMIN', date('now', 'localtime')),
    (2,    5000,      9999, 1, 'ADMIN', date('now', 'localtime')),
    (3,   10000,     49999, 2, 'ADMIN', date('now', 'localtime')),
    (4,   50000,     99999, 2, 'ADMIN', date('now', 'localtime')),
    (5,  100000,    499999, 3, 'ADMIN', date('now', 'localtime')),
    (6,  500000,    999999, 3, 'ADMIN', date('now', 'localtime')),
    (7, 1000000, 999999999, 4, 'ADMIN', date('now', 'localtime'));

-- The same bands as the period reports group them.
INSERT INTO ZEV_KUL_M_POP_RNG (POP_RNG_GRP_CD, POP_RNG_GRP_NAME, POP_RNG_GRP_POP_CD) VALUES
    ('1', 'Below 5,000', '1'),
    ('2', '5,000 to 9,999', '1'),
    ('3', '10,000 to 49,999', '2'),
    ('4', '50,000 to 99,999', '2'),
    ('5', '1,00,000 to 4,99,999', '3'),
    ('6', '5,00,000 to 9,99,999', '3'),
    ('7', '10,00,000 and above', '4');

-- Every entry of the main window's menu bar, numbered in menu order.
INSERT INTO APPL_MENU (MENU_ID, MENU_NAME, MENU_PARENT, MENU_VISIBLE, MENU_ORDER, MENU_PROMPT) VALUES
    ('1', 'mnuLookupTable', '', '0', 1, 'Lookup Table'),
    ('2', 'mnuLookUpTypeMaster', '', '0', 2, 'Lookup Types '),
    ('3', 'mnuDetails', '', '1', 3, 'Branch Details'),
    ('4', 'mnuProforma1', 'mnuDetails', '1', 301, 'PROFORMA-I'),
    ('5', 'mnuProforma1_A', 'mnuProforma1', '1', 30101, 'For Branches/Offices'),
    ('6', 'mnuProforma1_B', 'mnuProforma1', '1', 30102, 'For NAIOs'),
    ('7', 'mnuProforma2', 'mnuDetails', '1', 302, 'PROFORMA-II'),
    ('8', 'mnuProforma2_A', 'mnuProforma2', '1', 30201, 'For Branches/Offices'),
    ('9', 'mnuProforma2_B', 'mnuProforma2', '1', 30202, 'For NAIOs'),
    ('10', 'mnuExport', '', '1', 4, 'Export'),
    ('11', 'mnuExportProforma1', 'mnuExport', '1', 401, 'Proforma 1'),
    ('12', 'mnuExportProforma2', 'mnuExport', '1', 402, 'Proforma 2'),
    ('13', 'mnuImport', '', '1', 5, 'Import'),
    ('14', 'mnuImportProforma1', 'mnuImport', '1', 501, 'Proforma 1'),
    ('15', 'mnuImportProforma2', 'mnuImport', '1', 502, 'Proforma 2'),
    ('16', 'mnuReports', '', '1', 6, 'Reports'),
    ('17', 'mnuProformaI', 'mnuReports', '1', 601, 'FORMAT OF PROFORMA - I'),
    ('18', 'mnuProf1', 'mnuProformaI', '1', 60101, 'Branches/Offices'),
    ('19', 'mnuProf1NAIO', 'mnuProformaI', '1', 60102, 'NAIOs'),
    ('20', 'mnuProformaII', 'mnuReports', '1', 602, 'FORMAT OF PROFORMA - II'),
    ('21', 'mnuProf2', 'mnuProformaII', '1', 60201, 'Branches/Offices'),
    ('22', 'mnuProf2NAIO', 'mnuProformaII', '1', 60202, 'NAIOs'),
    ('23', 'mnuData1', 'mnuReports', '1', 603, '1. ST-WISE NO. OF BR/OFF/NAIO OPENED IN A PERIOD '),
    ('24', 'mnuData2', 'mnuReports', '1', 604, '2. ST-WISE NO. OF BR/OFF/NAIO CLOSED IN A PERIOD '),
    ('25', 'mnuData3', 'mnuReports', '1', 605, '3. ST-WISE NO. OF BR/OFF/NAIO STATUS CHD IN A PERI'),
    ('26', 'mnuData4', 'mnuReports', '1', 606, '4. TEXT FORMAT OF BR/OFF/NAIO OPENED IN A PERIOD '),
    ('27', 'mnuData5', 'mnuReports', '1', 607, '5. TEXT FORMAT OF BR/OFF/NAIO CLOSED IN A PERIOD '),
    ('28', 'mnuData6', 'mnuReports', '1', 608, 'NIL Report'),
    ('29', 'mnuSecurity', '', '1', 7, 'Security'),
    ('30', 'mnuMenuSecurity', 'mnuSecurity', '1', 701, 'Menu Security'),
    ('31', 'mnuChangePassword', '', '1', 8, 'Change Password'),
    ('32', 'mnuWindowlist', '', '1', 9, 'Window'),
    ('33', 'mnuHelp', '', '1', 10, 'Help'),
    ('34', 'mnuTextD', 'mnuHelp', '1', 1001, 'KUL System'),
    ('35', 'mnuContents', 'mnuHelp', '1', 1002, 'User Manual'),
    ('36', 'mnuSepAboutUs', 'mnuHelp', '1', 1003, '-'),
    ('37', 'mnuAbout', 'mnuHelp', '1', 1004, 'Software'),
    ('38', 'mnuExit', '', '1', 11, 'Exit'),
    ('39', 'mnuHiddenGroup', '', '0', 12, 'HiddenGroupMenu'),
    ('40', 'mnuHiddenAddGroup', 'mnuHiddenGroup', '1', 1201, 'Add'),
    ('41', 'mnuHiddenModifyGroup', 'mnuHiddenGroup', '1', 1202, 'Modify'),
    ('42', 'mnuHiddenDeleteGroup', 'mnuHiddenGroup', '1', 1203, 'Delete'),
    ('43', 'mnuHiddenUser', 'mnuHiddenGroup', '0', 1204, 'HiddenUserMenu'),
    ('44', 'mnuHiddenUserMenuAddUser', 'mnuHiddenUser', '1', 120401, 'Add'),
    ('45', 'mnuHiddenUserMenuModifyPassword', 'mnuHiddenUser', '1', 120402, 'Modify'),
    ('46', 'mnuHiddenUserMenuDeleteUser', 'mnuHiddenUser', '1', 120403, 'Delete'),
    ('47', 'mnuHiddenUserMenuSepBar0', 'mnuHiddenUser', '1', 120404, '-'),
    ('48', 'mnuHiddenUserMenuChangeGroup', 'mnuHiddenUser', '1', 120405, 'Change Group'),
    ('49', 'mnuHiddenAccess', 'mnuHiddenGroup', '0', 1205, 'HiddenAccessMenu'),
    ('50', 'mnuHiddenAccessAdd', 'mnuHiddenAccess', '1', 120501, 'Add'),
    ('51', 'mnuHiddenAccessModify', 'mnuHiddenAccess', '1', 120502, 'Modify'),
    ('52', 'mnuHiddenAccessDelete', 'mnuHiddenAccess', '1', 120503, 'Delete');

INSERT INTO APPL_GROUP (Group_id, Group_Name, ActiveYN_flag, CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime)
    VALUES ('ADMIN', 'ADMINISTRATORS', 'Y', 'ADMIN', date('now', 'localtime'), 'ADMIN', date('now', 'localtime'));

INSERT INTO APPL_USER (User_id, Group_id, User_Name, User_Password, Designation, Access_level,
                       LoginYNflag, Active_Date, ActiveYNflag, CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime)
    VALUES ('ADMIN', 'ADMIN', 'ADMINISTRATOR',
            '$argon2id$v=19$m=65536,t=2,p=1$WUFtLx6KspRMh0+pl7TlEA$glQ0t6KCpOaXReFDXj6JHtZ8DVX5zWwryIFHuhucjkw',
            '', 0, 'N', date('now', 'localtime'), 'Y', 'ADMIN', date('now', 'localtime'), 'ADMIN', date('now', 'localtime'));
