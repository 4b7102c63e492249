# SPDX-License-Identifier: GPL-3.0-or-later
"""Registers, through glewlwyd's admin API, what the tests sign in with."""
import sys

from navigateur import Navigateur

url, autorite, port_retour = sys.argv[1:4]
admin = Navigateur(url, autorite)
admin.json("POST", "/api/auth/", {"username": "admin", "password": "password"})
admin.json("POST", "/api/scope/", {"name": "imap", "display_name": "Courrier", "description": "IMAP",
                                   "password_required": False, "password_max_age": 0, "scheme": {}})
admin.json("POST", "/api/mod/plugin/", {
    "module": "oidc", "name": "oidc", "display_name": "OpenID Connect", "enabled": True,
    "parameters": {
        "iss": url + "/api/oidc/", "jwt-type": "sha", "jwt-key-size": "256", "key": "cle-de-test-glewlwyd-talvorin",
        # Short lifetimes: a test sees an access token expire.
        "access-token-duration": 5, "refresh-token-duration": 600, "code-duration": 60,
        "refresh-token-rolling": False, "allow-non-oidc": True,
        "auth-type-code-enabled": True, "auth-type-refresh-enabled": True, "auth-type-client-enabled": True,
        "auth-type-token-enabled": False, "auth-type-id-token-enabled": False, "auth-type-none-enabled": False,
        "auth-type-password-enabled": False, "auth-type-device-enabled": False,
        "pkce-allowed": True, "pkce-method-plain-allowed": False,
        "introspection-revocation-allowed": True, "introspection-revocation-allow-target-client": True,
        "allowed-scope": ["openid", "imap"], "introspection-revocation-auth-scope": ["imap"],
    }})
admin.json("POST", "/api/user/", {"username": "jeanne", "name": "Jeanne", "email": "jeanne@exemple.localhost",
                                  "enabled": True, "scope": ["imap", "openid"], "password": "secret-oauth"})
admin.json("POST", "/api/client/", {"client_id": "talvorin", "name": "Talvorin", "confidential": False,
                                    "enabled": True, "redirect_uri": [f"http://127.0.0.1:{port_retour}/"],
                                    "authorization_type": ["code", "refresh_token"], "scope": []})
admin.json("POST", "/api/client/", {"client_id": "dovecot", "name": "Dovecot", "confidential": True,
                                    "enabled": True, "client_secret": "secret-dovecot", "password": "secret-dovecot",
                                    "token_endpoint_auth_method": ["client_secret_basic"], "redirect_uri": [],
                                    "authorization_type": ["client_credentials"], "scope": ["imap"]})
