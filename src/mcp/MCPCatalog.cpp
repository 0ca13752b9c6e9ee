#include "mcp/MCPCatalog.h"

namespace {
MCPServerDefinition row(const char *id, const char *displayName)
{
    return {QString::fromUtf8(id), QString::fromUtf8(displayName), QString::fromUtf8(id)};
}
} // namespace

const QList<MCPServerDefinition> &MCPCatalog::available()
{
    static const QList<MCPServerDefinition> rows{
        row("github", "GitHub"),         row("stripe", "Stripe"),     row("sentry", "Sentry"),
        row("cloudflare", "Cloudflare"), row("posthog", "PostHog"),   row("semrush", "Semrush"),
        row("linear", "Linear"),         row("supabase", "Supabase"), row("render", "Render"),
        row("neon", "Neon"),             row("datadog", "Datadog"),   row("resend", "Resend"),
        row("notion", "Notion"),         row("vercel", "Vercel"),     row("launchdarkly", "LaunchDarkly"),
        row("slack", "Slack"),
    };
    return rows;
}

std::optional<MCPServerDefinition> MCPCatalog::definition(const QString &id)
{
    for (const MCPServerDefinition &row : available()) {
        if (row.id == id)
            return row;
    }
    return std::nullopt;
}
