#pragma once

// The complete returns that the tests of the two Proforma I windows type, as
// a clerk types them: codes picked from their lookups, pages chosen with the
// mouse. Each needs the states 27 (MAHARASHTRA) in the master.

#include "WindowDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace Proforma1Returns {

using namespace WindowDriver;

inline QLineEdit *boxOf(const QWidget *window, const char *name) { return child<QLineEdit>(window, name); }

// Chooses a page of the tabs with the mouse.
inline void showPage(QWidget *window, int page)
{
    QTabBar *bar = child<QTabWidget>(window, "SSTab1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(child<QTabWidget>(window, "SSTab1")->currentIndex(), page);
}

inline void tick(const QWidget *window, const char *name)
{
    QTest::mouseClick(child<QCheckBox>(window, name), Qt::LeftButton, {}, QPoint(6, 8));
}

// Adds a code to a list through its Add button and the lookup grid.
inline void addCode(const QWidget *window, const char *button, const QString &code, QStringList *listed = nullptr)
{
    answerLookup(code, listed);
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// The address, the place in Mumbai (state 27), the population, the contact
// and the telephones of a return; the windows name their post office box
// differently.
inline void typeLocation(QWidget *w, const char *postOffice, const char *phone, const char *fax)
{
    enter(boxOf(w, "txtPRFM1_ADDR"), "shop 4");
    enter(boxOf(w, "txtPRFM1_ADDR1"), "m g road");
    enter(boxOf(w, postOffice), "fort");
    enter(boxOf(w, "txtPRFM1_PIN"), "400001");
    enter(boxOf(w, "txtPRFM1_ADDR2"), "colaba");
    pickFromLookup(boxOf(w, "txtPRFM1_ST_CD"), "27");
    enter(boxOf(w, "lblPRFM1_DIST_CD"), "mumbai");
    enter(boxOf(w, "lblPRFM1_DEV_BLK_CD"), "mumbai city");
    enter(boxOf(w, "lblPRFM1_CNTR_CD"), "mumbai");
    enter(boxOf(w, "txtPopulation"), "1250000");
    enter(boxOf(w, "txtPRFM1_NAME"), "branch manager");
    enter(boxOf(w, "txtPRFM1_EMAIL_ID"), "bm@bank.co.in");
    enter(boxOf(w, "txtPRFM1_PH_NO"), QString::fromLatin1(phone));
    enter(boxOf(w, "txtPRFM1_FAX_NO"), QString::fromLatin1(fax));
}

// A complete NAIO return of status 85 in the NAIO window.
inline void typeNaioReturn(QWidget *w)
{
    tick(w, "chkBrIndep_0");
    pickFromLookup(boxOf(w, "txtPRFM1_BUS_STAT"), "85");
    enter(boxOf(w, "txtPRFM1_BASE_BRNCH_ID"), "0456");
    enter(boxOf(w, "txtPRFM1_UCN_PART_21"), "1234567");
    enter(boxOf(w, "txtPRFM1_BRNCH_NO"), "045601");
    enter(boxOf(w, "txtPRFM1_BRNCH_NAME"), "ram's corner");
    enter(boxOf(w, "txtPRFM1_ZEV_REF_NO"), "ref/1");
    enter(boxOf(w, "txtPRFM1_LICENSE_NO"), "lic-9");
    enter(boxOf(w, "dtpPRFM1_LICENSE_DT"), "01012010");
    enter(boxOf(w, "dtpPRFM1_DT_OF_BRNCH_OPN"), "30062010");
    typeLocation(w, "txtPOST_OFF", "022 1234", "022 5678");
    type(child<QPlainTextEdit>(w, "txtPRFM1_TRAN_RMK"), "opened in the market");
}

// A complete branch return over all pages of the branch window: general
// permission, the nearest chest, an authorised dealer of category C.
inline void typeBranchReturn(QWidget *w)
{
    // Above the pages.
    tick(w, "chkGenPermission_1");
    tick(w, "chkRBOUEC_0");
    enter(boxOf(w, "txtPRFM1_LICENSE_NO"), "lic/77");
    enter(boxOf(w, "dtpPRFM1_LICENSE_DT"), "10032009");
    enter(boxOf(w, "dtpPRFM1_DT_REVAL"), "15032010");
    enter(boxOf(w, "dtpPRFM1_DT_OF_BRNCH_OPN"), "20032010");
    enter(boxOf(w, "txtPRFM1_BRNCH_NO"), "0123");
    enter(boxOf(w, "txtPRFM1_BRNCH_NAME"), "ram nagar");
    enter(boxOf(w, "txtPRFM1_ZEV_REF_NO"), "vusk/1");
    // Location.
    showPage(w, 0);
    typeLocation(w, "txtPRFM1_POST_OFF", "0221234", "0225678");
    // Business.
    showPage(w, 1);
    tick(w, "chkBrIndep_0");
    pickFromLookup(boxOf(w, "txtPRFM1_BUS_STAT"), "80");
    enter(boxOf(w, "txtBusOthers"), "kiosk branch");
    addCode(w, "cmdCentralGovtadd", "2");
    addCode(w, "cmdCentralGovtadd", "6");
    enter(boxOf(w, "txtCenteOthers"), "pensions");
    addCode(w, "cmdADDStateGovBus", "1");
    // Currency chest: the nearest one.
    showPage(w, 2);
    tick(w, "chkCC_1");
    enter(boxOf(w, "lblPRFM1_BK_WRK_CD3"), "state bank");
    enter(boxOf(w, "txtPRFM1_PRT1_OF_NRST_CURR_CH"), "0012345");
    enter(boxOf(w, "lblPRFM1_BRNCH_NO2"), "1234567");
    enter(boxOf(w, "txtPRFM1_DISTN_OF_NRST_CURR_CH"), "12");
    tick(w, "chkBrOff_0");
    tick(w, "chkBrOffCoin_1");
    tick(w, "chkBrOffCC_1");
    // Nature of business, an authorised dealer among it.
    showPage(w, 3);
    addCode(w, "cmdAddNatureofBusiness", "3");
    addCode(w, "cmdAddNatureofBusiness", "8");
    enter(boxOf(w, "txtNaturetOthers"), "leasing");
    // AD category "C" with its link office, technology.
    showPage(w, 4);
    enter(boxOf(w, "txtPRFM1_AD_CAT"), "C");
    enter(boxOf(w, "dtpPRFM1_DT_OF_AUTH_OF_AD_CAT"), "01012010");
    enter(boxOf(w, "txtPRFM1_AUTH_REF_NO"), "ad/5");
    enter(boxOf(w, "LBLCCatBankCode"), "link bank");
    enter(boxOf(w, "txtPRFM1_UCN_FOR_C_CAT"), "9990456");
    enter(boxOf(w, "LBLPRFM1_UCN_FOR_C_CAT"), "2345678");
    enter(boxOf(w, "txtPRFM1_TECH_STAT"), "3");
    enter(boxOf(w, "txtPRFM1_COMU_FAC"), "5");
    enter(boxOf(w, "txtcomothers"), "satellite");
    enter(boxOf(w, "txtPRFM1_MICR_CD"), "400002001");
    type(child<QPlainTextEdit>(w, "txtPRFM1_TRAN_RMK"), "opened in the market");
}

} // namespace Proforma1Returns
