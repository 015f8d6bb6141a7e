/*
 * Lists the library's loader classes, each paired with the class name of its settings form, and
 * turns that list into factory entries and the registry the program walks. Open in the exports
 * calls LoaderRows once and passes the same rows first to RegisterLibraryClasses, then to
 * BuildLoaderRegistry, so both see the same classes in the same order. Nothing here keeps state:
 * the factory belongs to the caller, and so does the finished registry. An exception is not caught
 * here but passes to Open, which then calls Close to take back whatever had been registered.
 */
#include "loader/LoaderRegistry.h"

#include "foundation/persistence/AdvFactories.h"
#include "foundation/threads/AdvLibraries.h"
#include "loader/CustomLoaders.h"
#include "loader/DateParsers.h"
#include "loader/FrameClasses.h"
#include "loader/SqlLoaders.h"
#include "loader/formats/AVMLoaders.h"
#include "loader/formats/AladdinLoaders.h"
#include "loader/formats/ApacheLoaders.h"
#include "loader/formats/AppliedDataControlLoaders.h"
#include "loader/formats/ArkoonLoaders.h"
#include "loader/formats/AstaroLoaders.h"
#include "loader/formats/AvirtLoaders.h"
#include "loader/formats/BTLoaders.h"
#include "loader/formats/BarracudaLoaders.h"
#include "loader/formats/BloxxLoaders.h"
#include "loader/formats/BlueCoatLoaders.h"
#include "loader/formats/BorderwareLoaders.h"
#include "loader/formats/CCProxyLoaders.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/CSMLoaders.h"
#include "loader/formats/CacheFlowProxyLoaders.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/CiscoLoaders.h"
#include "loader/formats/ClavisterLoaders.h"
#include "loader/formats/ConSealLoaders.h"
#include "loader/formats/CyberguardLoaders.h"
#include "loader/formats/DLinkLoaders.h"
#include "loader/formats/DansGuardianLoaders.h"
#include "loader/formats/DrayTekLoaders.h"
#include "loader/formats/EdgeforeLoaders.h"
#include "loader/formats/Eighty6Loaders.h"
#include "loader/formats/EximLoaders.h"
#include "loader/formats/ExindaLoaders.h"
#include "loader/formats/FTGateLoaders.h"
#include "loader/formats/FinjanLoaders.h"
#include "loader/formats/FortinetLoaders.h"
#include "loader/formats/GFiLoaders.h"
#include "loader/formats/GauntletLoaders.h"
#include "loader/formats/GeNUGateLoaders.h"
#include "loader/formats/GlobalScapeLoaders.h"
#include "loader/formats/GnatboxLoaders.h"
#include "loader/formats/HarrowlineLoaders.h"
#include "loader/formats/IBMLoaders.h"
#include "loader/formats/IPSwitchLoaders.h"
#include "loader/formats/InfernoNettverkLoaders.h"
#include "loader/formats/IngateLoaders.h"
#include "loader/formats/InterquickLoaders.h"
#include "loader/formats/InterscanLoaders.h"
#include "loader/formats/IronPortLoaders.h"
#include "loader/formats/JanaProxyLoaders.h"
#include "loader/formats/JiveLoaders.h"
#include "loader/formats/JuniperLoaders.h"
#include "loader/formats/LinkSYSLoaders.h"
#include "loader/formats/LotusDominoLoaders.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MIMESweeperFormats.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/MailMarshalLoaders.h"
#include "loader/formats/MailgateLoaders.h"
#include "loader/formats/MailtraqLoaders.h"
#include "loader/formats/McAfeeLoaders.h"
#include "loader/formats/MecureLoaders.h"
#include "loader/formats/MerivaneLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/MicrosoftIISLoaders.h"
#include "loader/formats/MicrosoftISALoaders.h"
#include "loader/formats/MicrosoftMediaLoaders.h"
#include "loader/formats/MicrosoftProxyLoaders.h"
#include "loader/formats/MicrosoftRadiusLoaders.h"
#include "loader/formats/MidPointLoaders.h"
#include "loader/formats/NetCacheLoaders.h"
#include "loader/formats/NetProxyLoaders.h"
#include "loader/formats/NetScreenLoaders.h"
#include "loader/formats/NetWallLoaders.h"
#include "loader/formats/NetasqLoaders.h"
#include "loader/formats/NetboxLoaders.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/NetintactLoaders.h"
#include "loader/formats/NetscapeLoaders.h"
#include "loader/formats/NortelLoaders.h"
#include "loader/formats/NovellLoaders.h"
#include "loader/formats/PiSoftLoaders.h"
#include "loader/formats/PostFixLoaders.h"
#include "loader/formats/PostOfficeLoaders.h"
#include "loader/formats/ProFTPLoaders.h"
#include "loader/formats/ProxyNowLoaders.h"
#include "loader/formats/ProxyPlusLoaders.h"
#include "loader/formats/QmailLoaders.h"
#include "loader/formats/RMSmartcacheLoaders.h"
#include "loader/formats/RaptorLoaders.h"
#include "loader/formats/RhinoLoaders.h"
#include "loader/formats/SWYXWareLoaders.h"
#include "loader/formats/SambarLoaders.h"
#include "loader/formats/SecureComputingLoaders.h"
#include "loader/formats/SendmailFormats.h"
#include "loader/formats/SendmailLoaders.h"
#include "loader/formats/SidewinderLoaders.h"
#include "loader/formats/SmartFilterLoaders.h"
#include "loader/formats/SmoothWallLoaders.h"
#include "loader/formats/SonicWallLoaders.h"
#include "loader/formats/SophosLoaders.h"
#include "loader/formats/SquidLoaders.h"
#include "loader/formats/StoneSoftLoaders.h"
#include "loader/formats/SunLoaders.h"
#include "loader/formats/SyGateLoaders.h"
#include "loader/formats/SymantecLoaders.h"
#include "loader/formats/ThreeComLoaders.h"
#include "loader/formats/VicomsoftLoaders.h"
#include "loader/formats/VisneticLoaders.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/WELFLoaders.h"
#include "loader/formats/WatchguardLoaders.h"
#include "loader/formats/WebSenseLoaders.h"
#include "loader/formats/WebStarLoaders.h"
#include "loader/formats/WebWasherLoaders.h"
#include "loader/formats/WinProxyLoaders.h"
#include "loader/formats/WingateLoaders.h"
#include "loader/formats/WinrouteLoaders.h"
#include "loader/formats/ZyxelLoaders.h"
#include "loader/formats/iPrismLoaders.h"
#include "model/loaders/LoaderClasses.h"

// Builds a fresh vector at each call, which the caller must keep alive while the spans made from
// it are in use. The order is not strictly alphabetical: THarrowlineLoader stands between
// TConSealLoader and TCProxyLoader, and TVorlexLoader between TWebSenseLoader and TWebStarLoader.
// Sorting the rows would therefore change the order in which classes are registered and added to
// the registry. A new loader needs its header above and one row here; the form it names must be
// one that RegisterLibraryForms makes known under the same name.
std::vector<TLoaderRow> LoaderRows() {
  // One row per loader class of the library, at its place in this order:
  // TAladdinLoader, TApacheLoader, ... TZyxelLoader, then TSqlLoader and
  // TNsureLoader last (the full list with the forms named is kept by the
  // registry test, tests/loader/LoaderExports_test.cpp).
  return {
      LOADER_ROW_WITH_FORM(TAladdinLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TApacheLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TAppliedDataControlLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TArkoonLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TAstaroLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TAvirtLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TAVMLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TBarracudaLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TBlueCoatLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TBloxxLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TBorderwareLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TBTLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TCacheFlowProxyLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TCacheXpressLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TCheckpointLoader, TfrmCheckpoint),
      LOADER_ROW_WITH_FORM(TCiscoLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TClavisterLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TConSealLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(THarrowlineLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TCProxyLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TCCProxyLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TCSMLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TCustomLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TCyberguardLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TDansGuardianLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TDLinkLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TDrayTekVigorLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TEdgeforeLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TEighty6Loader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMerivaneLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TEximLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TExindaLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TFinjanLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TFortinetLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TFTGateLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TGauntletNewLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TGeNUGateLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TGFiLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TGlobalScapeLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TGnatboxLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TIBMLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TInfernoNettverkLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TIngateLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TInterquickLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TInterscanLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TiPrismLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TIPSwitchLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TIronPortLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TJanaProxyLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TJiveLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TJuniperLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TLinkSYSLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TLotusDominoLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMailgateLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMailMarshalLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMailtraqLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMcAfeeLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMDaemonLoader, TfrmMDaemon),
      LOADER_ROW_WITH_FORM(TMecureLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMicrosoftExchangeLoader, TfrmExchange),
      LOADER_ROW_WITH_FORM(TMicrosoftIISLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMicrosoftIISSMTPLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMicrosoftMediaLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMicrosoftProxyLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMicrosoftISAServerLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMicrosoftRadiusLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TMidPointLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TMIMESweeperLoader, TfrmMIMESweeper),
      LOADER_ROW_WITH_FORM(TNetasqLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TNetboxLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TNetCacheLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TNetgearLoader, TfrmNetgear),
      LOADER_ROW_WITH_FORM(TNetintactLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TNetProxyLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TNetscapeLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TNetScreenLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TNetWallLoader, TfrmLoader),
      LOADER_ROW_WITH_FORM(TNortelLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TNovellBordermanagerLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TPiSoftLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TPostFixLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TPostOfficeLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TProFTPLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TProxyNowLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TProxyPlusLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TQmailLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TRaptorLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TRhinoLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TRMSmartcacheLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSambarLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TSecureComputingLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSendmailLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSidewinderLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSmartFilterLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TSmoothWallProxyLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSonicWallLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSophosLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSquidLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TStoneSoftLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TSunLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSWYXWareLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSyGateLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSymantecLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TThreeComLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TVicomsoftLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TVisneticLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TWatchguardLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TWebSenseLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TVorlexLoader, TfrmVorlex),
      LOADER_ROW_WITH_FORM(TWebStarLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TWebWasherLoader, TfrmWebWasher),
      LOADER_ROW_WITH_FORM(TWELFLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TWingateLoader, TfrmWingate),
      LOADER_ROW_WITH_FORM(TWinProxyLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TWinrouteLoader, TfrmCustom),
      LOADER_ROW_WITH_FORM(TZyxelLoader, TfrmDateFormat),
      LOADER_ROW_WITH_FORM(TSqlLoader, TfrmSQL),
      LOADER_ROW_WITH_FORM(TNsureLoader, TfrmSQL),
  };
}

// Picks the form for a row that names none, from the loader's ancestry alone. The answer is one of
// two string literals, so it is never null, nobody frees it, and it stays valid as long as the
// library is loaded.
const char* FormClassByAncestry(TAdvClass loader_class) {
  // The ancestor is looked up by its name as text, so renaming TDateFormatLoader without changing
  // this string would still compile, and its descendants would quietly fall to the plain
  // "TfrmLoader". For example, a row without a form whose class descends from TDateFormatLoader
  // gets "TfrmDateFormat".
  return ClassIsByName(loader_class, "TDateFormatLoader") ? "TfrmDateFormat" : "TfrmLoader";
}

// Enters the persistent helper classes and then the loaders into the caller's factory. It makes no
// loader, form or registry. There is no matching list for removal: Close removes entries by the
// library they belong to, so a class added here needs no second line there. Open does not
// unregister first, so a second Open without a Close between them runs all of this on a factory
// that still holds the earlier entries.
void RegisterLibraryClasses(TAdvFactory& factory, std::span<const TLoaderRow> rows) {
  // The units that define persistent classes (the format frame, the date
  // parser, the vendors' tables) register them here first, in module order.
  RegisterDateParserClasses(factory);
  // The frame's classes go in ahead of the vendors' own, and all of these ahead of the loaders in
  // the rows; keep that sequence when adding a call.
  RegisterFrameClasses(factory);
  // Only three vendors have a call of their own here. The loader TMicrosoftExchangeLoader has a
  // row as well, so the loop at the end registers it like the others.
  RegisterMicrosoftExchangeClasses(factory);
  // As with Exchange, TMIMESweeperLoader itself comes from its row; a vendor needs a call here
  // only when it has persistent classes besides its loader.
  RegisterMIMESweeperClasses(factory);
  // Last of the helper calls; a further vendor's call belongs before the loop, so that the loaders
  // stay last.
  RegisterSendmailClasses(factory);
  // What is registered is the address of the class object that loader_class() refers to, not of
  // the row. The rows are a local of Open and are gone when it returns, while the factory entries
  // remain until Close, so a row must refer to a class object that lives as long as the library.
  // An empty span registers no loaders but still leaves the helper classes above in place.
  for (const TLoaderRow& row : rows) factory.Register(&row.loader_class());
}

// Needs only the rows, not the factory, and gives the caller the finished registry to own. Open
// releases it from the TRef into its global pointer and later frees it through ReleaseRegistry. As
// that pointer is set only after this function returns, the exports never see a half-filled
// registry; if a step here throws, Loaders answers null.
TRef<TLoaderClasses> BuildLoaderRegistry(std::span<const TLoaderRow> rows) {
  // Held by a TRef while it is being filled, so that an exception from Add does not leave the
  // registry without an owner.
  TRef<TLoaderClasses> registry = MakeRef<TLoaderClasses>();
  // Goes through the rows in table order, with no sorting and no check for duplicates, so
  // TAladdinLoader is added first and TNsureLoader last.
  for (const TLoaderRow& row : rows) {
    // The same class object that RegisterLibraryClasses gave the factory, so the class the program
    // gets from LoaderClass is the one registered there.
    TAdvClass loader_class = &row.loader_class();
    // A form named in the row wins over the ancestry: TNetWallLoader gets "TfrmLoader" because its
    // row says so, whatever it descends from. Only a null form_class is replaced; an empty name
    // would be passed on as it is.
    registry->Add(loader_class,
                  row.form_class ? row.form_class : FormClassByAncestry(loader_class));
  }
  // With no rows this is an empty registry rather than null, so Loaders still answers an object
  // while More is false at once.
  return registry;
}
