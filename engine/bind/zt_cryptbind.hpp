// Script bindings of the ciphers.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_crypt_ginstall, encrypt, decrypt and generatepublickey in
// the class (class 0: as plug-in callbacks). Answers 0.
int zt_crypt_ginstall(zt_tvek* vekclass);
