/*
 * Builds the table of MCP services and finds rows in it by id. Two helpers fill the fields shared
 * by each way of signing in, and buildRows adjusts the few rows that differ before listing them
 * all in order. The table is made on the first call of available() and stays unchanged after that,
 * so definition() and other callers read the same rows.
 */
#include "mcp/MCPCatalog.h"

#include "mcp/MCPOAuth.h"

#include <QUrlQuery>

namespace {

// Makes a row for a service whose token the user pastes. authMode and authScheme are not set here,
// so they keep the defaults of MCPServerDefinition unless the caller changes them.
MCPServerDefinition pastedTokenRow(const char *id, const char *displayName, const char *summary, const char *endpoint,
                                   const QUrl &tokenPage, const char *placeholder)
{
    MCPServerDefinition row;
    row.id = QString::fromUtf8(id);
    row.displayName = QString::fromUtf8(displayName);
    row.summary = QString::fromUtf8(summary);
    row.endpoint = QUrl(QString::fromUtf8(endpoint));
    row.tokenCreationURL = tokenPage;
    row.tokenFieldPlaceholder = QString::fromUtf8(placeholder);
    // Derived from the id, as is the logo name: "stripe" gives "mcp-token-stripe". Renaming an id
    // therefore changes both.
    row.tokenAccount = "mcp-token-" + row.id;
    row.logoAssetName = row.id;
    return row;
}

// Makes a row for a service signed in to through OAuth; it has no token page or placeholder, since
// nothing is pasted.
MCPServerDefinition oauthRow(const char *id, const char *displayName, const char *summary, const char *endpoint)
{
    MCPServerDefinition row;
    row.id = QString::fromUtf8(id);
    row.displayName = QString::fromUtf8(displayName);
    row.summary = QString::fromUtf8(summary);
    row.endpoint = QUrl(QString::fromUtf8(endpoint));
    row.authMode = MCPAuthMode::oauth;
    // The prefix differs from that of pasted tokens, so the account name also tells the two kinds
    // apart: "notion" gives "mcp-oauth-notion".
    row.tokenAccount = "mcp-oauth-" + row.id;
    row.logoAssetName = row.id;
    return row;
}

QList<MCPServerDefinition> buildRows()
{
    // Rows that need more than the shared fields are built as variables first and placed in the
    // list below.
    MCPServerDefinition github = pastedTokenRow("github", "GitHub", "Repos, issues, and pull requests.",
                                                "https://api.githubcopilot.com/mcp/", MCPCatalog::githubTokenCreationURL(),
                                                "Paste a GitHub personal access token");
    // The same three areas appear in the description and permissions that githubTokenCreationURL
    // fills in, so a change here may need one there.
    github.extraHeaders = {{"X-MCP-Toolsets", "repos,issues,pull_requests"}};
    github.tokenCreationURLIsPrefilled = true;
    // Replaces the derived "mcp-token-github", so it must come after pastedTokenRow; the logo name
    // stays "github".
    github.tokenAccount = "github-mcp-token";

    MCPServerDefinition sentry = pastedTokenRow("sentry", "Sentry", "Issues, errors, and releases.", "https://mcp.sentry.dev/mcp",
                                                QUrl("https://sentry.io/settings/account/api/auth-tokens/"),
                                                "Paste a Sentry auth token");
    // Sentry and Semrush are the two rows that name their own authorization scheme.
    sentry.authScheme = "Sentry-Bearer";

    MCPServerDefinition cloudflare = pastedTokenRow("cloudflare", "Cloudflare", "DNS, Workers, and zones.",
                                                    "https://mcp.cloudflare.com/mcp",
                                                    QUrl("https://dash.cloudflare.com/profile/api-tokens"),
                                                    "Paste a Cloudflare API token");
    cloudflare.tokenHint = QString::fromUtf8(
        "Include the \"Account Resources: Read\" permission — without it Cloudflare's server can't tell which account "
        "to use, and its tools silently come back empty.");

    MCPServerDefinition semrush = pastedTokenRow("semrush", "Semrush", "SEO keywords, domain analytics, and competitor research.",
                                                 "https://mcp.semrush.com/v2/mcp", QUrl("https://www.semrush.com/kb/92-api-key"),
                                                 "Paste a Semrush API key");
    semrush.authScheme = "Apikey";

    MCPServerDefinition slack = oauthRow("slack", "Slack", "Messages, channels, and threads.", "https://mcp.slack.com/mcp");
    // Slack is the one OAuth row that also carries a setup page and a hint for a client ID entered
    // by hand.
    slack.manualClientIdSetupURL = QUrl("https://api.slack.com/apps");
    // The redirect address is taken from MCPOAuth instead of being typed out, so the instructions
    // follow it if it changes.
    slack.manualClientIdHint = QString::fromUtf8("Create a new app → OAuth & Permissions → add redirect URL ")
                               + MCPOAuth::redirectURI()
                               + QString::fromUtf8(" → copy the Client ID from Basic Information.");

    // This order is the order of the list, and ids must stay unique: definition() returns the
    // first match, so a second row with the same id could never be found through it.
    return {
        github,
        pastedTokenRow("stripe", "Stripe", "Payments, customers, invoices, and subscriptions.", "https://mcp.stripe.com",
                       QUrl("https://dashboard.stripe.com/apikeys"), "Paste a Stripe restricted API key"),
        sentry,
        cloudflare,
        pastedTokenRow("posthog", "PostHog", "Product analytics and events.", "https://mcp.posthog.com/mcp",
                       QUrl("https://us.posthog.com/settings/user-api-keys"), "Paste a PostHog personal API key"),
        semrush,
        pastedTokenRow("linear", "Linear", "Issues, projects, and cycles.", "https://mcp.linear.app/mcp",
                       QUrl("https://linear.app/settings/account/security"), "Paste a Linear API key"),
        pastedTokenRow("supabase", "Supabase", "Postgres, auth, and storage.", "https://mcp.supabase.com/mcp",
                       QUrl("https://supabase.com/dashboard/account/tokens"), "Paste a Supabase personal access token"),
        pastedTokenRow("render", "Render", "Services, deploys, and managed Postgres.", "https://mcp.render.com/mcp",
                       QUrl("https://dashboard.render.com/u/settings?add-api-key"), "Paste a Render API key"),
        pastedTokenRow("neon", "Neon", "Serverless Postgres with branching.", "https://mcp.neon.tech/mcp",
                       QUrl("https://console.neon.tech/app/settings/api-keys"), "Paste a Neon API key"),
        pastedTokenRow("datadog", "Datadog", "Metrics, logs, traces, and monitors.",
                       "https://mcp.datadoghq.com/api/unstable/mcp-server/mcp",
                       QUrl("https://app.datadoghq.com/personal-settings/access-tokens"), "Paste a Datadog access token"),
        pastedTokenRow("resend", "Resend", "Transactional and broadcast email.", "https://mcp.resend.com/mcp",
                       QUrl("https://resend.com/api-keys"), "Paste a Resend API key"),
        oauthRow("notion", "Notion", "Pages, databases, and docs.", "https://mcp.notion.com/mcp"),
        oauthRow("vercel", "Vercel", "Deployments, projects, and domains.", "https://mcp.vercel.com"),
        oauthRow("launchdarkly", "LaunchDarkly", "Feature flags and targeting.", "https://mcp.launchdarkly.com/mcp/launchdarkly"),
        slack,
    };
}

} // namespace

// The reference stays valid until the program's static objects are destroyed, so callers need not
// copy the list.
const QList<MCPServerDefinition> &MCPCatalog::available()
{
    static const QList<MCPServerDefinition> rows = buildRows(); // thread-safe static initialisation
    return rows;
}

// Returns a copy of the row, so changing the result leaves the catalog untouched. A plain scan is
// enough for sixteen rows.
std::optional<MCPServerDefinition> MCPCatalog::definition(const QString &id)
{
    for (const MCPServerDefinition &row : available()) {
        if (row.id == id)
            return row;
    }
    return std::nullopt;
}

// buildRows calls this while the list is still being made, so it must not call available():
// entering a static's initialisation again from within itself is undefined behaviour.
QUrl MCPCatalog::githubTokenCreationURL()
{
    QUrl url("https://github.com/settings/personal-access-tokens/new");
    QUrlQuery query;
    // Write access to contents, issues and pull requests is what lets the app act on them, as the
    // description says; metadata needs only reading.
    query.setQueryItems({{"name", "Ovri"},
                         {"description", "Lets the Ovri app read and act on your repos, issues, and pull requests."},
                         {"contents", "write"},
                         {"issues", "write"},
                         {"pull_requests", "write"},
                         {"metadata", "read"}});
    url.setQuery(query);
    return url;
}
