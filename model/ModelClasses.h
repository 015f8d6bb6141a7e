#pragma once

// Registration of the model's persistent classes with the class factory; runs
// after RegisterFoundationClasses, before anything is read. Each area of the
// model registers its own classes from its own function, called here in a
// fixed order.

class TAdvFactory;

void RegisterModelClasses(TAdvFactory& factory);
void RegisterModelClasses();

// One per area, in the order RegisterModelClasses calls them.
void RegisterHitClasses(TAdvFactory& factory);
void RegisterStorageClasses(TAdvFactory& factory);
void RegisterInputClasses(TAdvFactory& factory);
void RegisterSelectionClasses(TAdvFactory& factory);
void RegisterFilterClasses(TAdvFactory& factory);
void RegisterCriteriaClasses(TAdvFactory& factory);
void RegisterProfileClasses(TAdvFactory& factory);
void RegisterLoaderClasses(TAdvFactory& factory);
void RegisterSummaryClasses(TAdvFactory& factory);
void RegisterSummaryViewClasses(TAdvFactory& factory);
void RegisterSelectsClasses(TAdvFactory& factory);
void RegisterIndexedDimensionClasses(TAdvFactory& factory);
void RegisterKeyedDimensionClasses(TAdvFactory& factory);
void RegisterTimeAndMailClasses(TAdvFactory& factory);
void RegisterSessionClasses(TAdvFactory& factory);
