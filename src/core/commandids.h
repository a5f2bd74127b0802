#pragma once

// Every command id of the program. Menu and toolbar tools carry them, the
// dispatcher runs or opens by them, a child window is listed in the Window menu
// under the id that opened it and shows the help topic of that number.
namespace cmd {

// Ids 1 to 7 run the same commands as the ids beside them (no tool carries them).
constexpr int ExportMasterDataAlias = 1;    // = ExportMasterData
constexpr int ImportMasterDataAlias = 2;    // = ImportMasterData
constexpr int ConsistencyCheckAlias = 3;    // = ConsistencyCheck
constexpr int ListPrintSettingsAlias = 4;   // = ListPrintSettings
constexpr int CertificateSettingsAlias = 5; // = CertificateSettings
constexpr int BasicSettingsAlias = 6;       // = BasicSettings
constexpr int LabelSettingsAlias = 7;       // = LabelSettings

// Menu "&Datei"
constexpr int NothingD = 10010;          // no action
constexpr int AthleteFileImport = 10020; // no action in the main window
constexpr int TextFileImport = 10030;
constexpr int RegistrationImport = 10040;
constexpr int Exit = 10090;

// A child window's own toolbar (the same numbers, its own commands); any other
// id shows "ToolID nicht definiert!".
constexpr int ChildPrintPanel = 10010;
constexpr int ChildExportPanel = 10020;
constexpr int ChildFitColumns = 10030;
constexpr int ChildLoadDefinitionFile = 10040;
constexpr int ChildClose = 10090;

// Menu "Datenbank"
constexpr int RepairNextStart = 20010;
constexpr int CompactNextStart = 20020;
constexpr int BackupNextStart = 20025;
constexpr int ExportMasterData = 20030;
constexpr int ImportMasterData = 20040;
constexpr int ConsistencyCheck = 20050;
constexpr int ReinstallQueries = 20060;
constexpr int CreateDatabase = 20070;
constexpr int DeleteAllData = 20080;
constexpr int DeleteUnusedData = 20090;

// The settings windows' own "&File" menu
constexpr int SettingsCancel = 20001;
constexpr int SettingsSave = 20002;
constexpr int SettingsSaveAndClose = 20003;

// Menu "Dr&ucken" and its settings
constexpr int ListPrintSettings = 30011;
constexpr int CertificateSettings = 30012;
constexpr int PrinterSettings = 30013;
constexpr int Hardcopy = 30014;
constexpr int LabelSettings = 30015;
constexpr int BasicSettings = 30020;

// Event structure and master data
constexpr int Events = 40010;
constexpr int Races = 40020;
constexpr int AgeClasses = 40030;
constexpr int Disciplines = 40040;
constexpr int Associations = 40050;
constexpr int Clubs = 40060;
constexpr int Participants = 40070;
constexpr int EntryRecords = 40090; // no tool in the built-in layout
constexpr int StopwatchImport = 40100;
constexpr int RelayStopwatchImport = 40110;
constexpr int TeamDefinitions = 40120;
constexpr int ResultsScreen = 40130;

// Statistics and views
constexpr int FinanceStatistics = 50010;
constexpr int EventOverview = 50020;
constexpr int ClubStatistics = 50030;
constexpr int DisciplineStatistics = 50040;
constexpr int NothingA = 50050; // no action
constexpr int NothingB = 50060; // no action
constexpr int TimeFileImport = 50070;

// Menu "&Window"
constexpr int Cascade = 60010;
constexpr int Tile = 60020;
constexpr int CentreAll = 60030;

// Printing
constexpr int PrintCenter = 70010;
constexpr int EventReport = 70020;
constexpr int NothingC = 70030; // no action

// Menu "&Tools"
constexpr int SeriesExport = 80010;
constexpr int QuickLookUp = 80020;
constexpr int QuickTimeEntry = 80030;
constexpr int QuickMissedShots = 80040;
constexpr int FinishOrderView = 80050;
constexpr int StarterListExport = 80060;

// Menu "&Hilfe"
constexpr int HelpSearch = 90010;
constexpr int HelpContents = 90020;
constexpr int About = 90030;
constexpr int Homepage = 90040;

// Menu "&Online"
constexpr int Online = 100010;

} // namespace cmd
