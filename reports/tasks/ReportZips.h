#pragma once

// Zip files of published reports. A report is its document file and, beside
// it, an optional files folder named after the document without its
// extension followed by "_files"; the zip holds the document under its file
// name and the folder's files under their paths below the document's folder
// ("Sales.html", "Sales_files/page1.html"). Symbolic links are neither
// followed nor stored.
//
// The zip is written under a temporary name beside its target and renamed
// over it only when whole, so a failure leaves no partial zip and an older
// zip of that name as it was. Errors raise EAdvanced from "ZipReport".

#include <string>

// Writes the zip of `document` (and its files folder) to `zip_path`.
void ZipReport(const std::string& document, const std::string& zip_path);

// The files folder of a document: the path without its extension followed by
// "_files/".
std::string ReportFilesFolder(const std::string& document);
